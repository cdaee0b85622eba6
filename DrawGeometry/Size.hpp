// A width and a height, never negative (-0 is accepted). Only the checked factories make one, so a Size
// in hand always holds two finite, non-negative extents.
#pragma once

#include "DrawGeometry/GeometryTolerance.hpp"
#include "DrawGeometry/Scalar.hpp"

#include <optional>

namespace vantiro {

class Size {
public:
    constexpr Size() = default;

    static std::optional<Size> make(double width, double height);
    static std::optional<Size> make(Scalar width, Scalar height);
    static constexpr Size zero() { return Size(); }

    constexpr Scalar width() const { return width_; }
    constexpr Scalar height() const { return height_; }

    bool isApproximatelyEqual(Size to, GeometryTolerance tolerance) const;

    bool operator==(const Size&) const = default;

private:
    constexpr Size(Scalar width, Scalar height) : width_(width), height_(height) {}

    Scalar width_;
    Scalar height_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::Size> {
    std::size_t operator()(vantiro::Size size) const {
        std::size_t seed = 0;
        vantiro::GeometryHash::combineNumber(seed, size.width().value());
        vantiro::GeometryHash::combineNumber(seed, size.height().value());
        return seed;
    }
};
