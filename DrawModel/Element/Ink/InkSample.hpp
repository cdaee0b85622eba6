// One sampled position of a freehand stroke, with the pen pressure (0 to 1) when the device gave one.
// In scene coordinates while drawing, relative to the frame origin inside a stored stroke.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/ModelHash.hpp"

#include <optional>

namespace vantiro {

class InkSample {
public:
    // Both ends of the pressure range are valid; no pressure is always valid.
    static std::optional<InkSample> make(Point point, std::optional<Scalar> pressure) {
        if (pressure && (pressure->value() < 0.0 || pressure->value() > 1.0))
            return std::nullopt;
        return InkSample(point, pressure);
    }

    Point point() const { return point_; }
    std::optional<Scalar> pressure() const { return pressure_; }

    bool operator==(const InkSample&) const = default;

private:
    InkSample(Point point, std::optional<Scalar> pressure) : point_(point), pressure_(pressure) {}

    Point point_;
    std::optional<Scalar> pressure_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::InkSample> {
    std::size_t operator()(const vantiro::InkSample& sample) const {
        return vantiro::detail::ModelHash::of(sample.point(), sample.pressure());
    }
};
