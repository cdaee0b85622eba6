// A displacement in the plane. Both components are Scalars, so every Vector is finite; operations whose
// result would leave the finite range give no value.
#pragma once

#include "DrawGeometry/GeometryTolerance.hpp"
#include "DrawGeometry/Scalar.hpp"

#include <optional>

namespace vantiro {

struct Vector {
    Scalar dx;
    Scalar dy;

    static std::optional<Vector> make(double dx, double dy);
    static constexpr Vector zero() { return Vector{}; }

    std::optional<Vector> adding(Vector other) const;
    std::optional<Vector> scaled(Scalar by) const;
    std::optional<Scalar> dot(Vector other) const;
    std::optional<Scalar> cross(Vector other) const;
    // hypot avoids the intermediate overflow of squaring, so (1e308, 1e308) still has a length.
    std::optional<Scalar> length() const;
    std::optional<Vector> normalized() const;
    bool isApproximatelyEqual(Vector to, GeometryTolerance tolerance) const;

    bool operator==(const Vector&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::Vector> {
    std::size_t operator()(vantiro::Vector vector) const {
        std::size_t seed = 0;
        vantiro::GeometryHash::combineNumber(seed, vector.dx.value());
        vantiro::GeometryHash::combineNumber(seed, vector.dy.value());
        return seed;
    }
};
