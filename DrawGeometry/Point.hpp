// A position in the plane, in scene units unless a name says view units; the scene's y axis points down.
// Both coordinates are Scalars, so every Point is finite.
#pragma once

#include "DrawGeometry/GeometryTolerance.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawGeometry/Vector.hpp"

#include <optional>

namespace vantiro {

struct Point {
    Scalar x;
    Scalar y;

    static std::optional<Point> make(double x, double y);
    static constexpr Point zero() { return Point{}; }

    std::optional<Point> offset(Vector by) const;
    // The displacement from this point to `other`.
    std::optional<Vector> vectorTo(Point other) const;
    // The displacement from `other` to this point.
    std::optional<Vector> vectorFrom(Point other) const;
    bool isApproximatelyEqual(Point to, GeometryTolerance tolerance) const;

    bool operator==(const Point&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::Point> {
    std::size_t operator()(vantiro::Point point) const {
        std::size_t seed = 0;
        vantiro::GeometryHash::combineNumber(seed, point.x.value());
        vantiro::GeometryHash::combineNumber(seed, point.y.value());
        return seed;
    }
};
