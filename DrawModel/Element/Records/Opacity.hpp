// How opaque an element is drawn, in percent: 0 is invisible, 100 (the default) fully opaque.
#pragma once

#include "DrawGeometry/Scalar.hpp"

#include <functional>
#include <optional>

namespace vantiro {

class Opacity {
public:
    // Both ends of the range are valid.
    static std::optional<Opacity> make(Scalar value) {
        if (value.value() < 0.0 || value.value() > 100.0)
            return std::nullopt;
        return Opacity(value);
    }
    static Opacity defaults() { return Opacity(Scalar::constant(100.0)); }

    Scalar value() const { return value_; }

    bool operator==(const Opacity&) const = default;

private:
    explicit Opacity(Scalar value) : value_(value) {}

    Scalar value_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::Opacity> {
    std::size_t operator()(const vantiro::Opacity& opacity) const {
        return std::hash<vantiro::Scalar>{}(opacity.value());
    }
};
