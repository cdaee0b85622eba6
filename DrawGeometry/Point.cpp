/*
 * Point arithmetic in which each result passes through a checked make, so callers must handle
 * none.
 */
#include "DrawGeometry/Point.hpp"

namespace vantiro {

std::optional<Point> Point::make(double x, double y) {
    const auto px = Scalar::make(x);
    const auto py = Scalar::make(y);
    if (!px || !py)
        return std::nullopt;
    return Point{*px, *py};
}

std::optional<Point> Point::offset(Vector by) const {
    return make(x.value() + by.dx.value(), y.value() + by.dy.value());
}

// Target minus this point: from (1,2) to (4,6) gives (3,4), and vectorFrom gives (-3,-4).
std::optional<Vector> Point::vectorTo(Point other) const {
    return Vector::make(other.x.value() - x.value(), other.y.value() - y.value());
}

std::optional<Vector> Point::vectorFrom(Point other) const {
    return Vector::make(x.value() - other.x.value(), y.value() - other.y.value());
}

// Each coordinate is compared by itself, so the tolerance does not bound the straight-line
// distance.
bool Point::isApproximatelyEqual(Point to, GeometryTolerance tolerance) const {
    return x.isApproximatelyEqual(to.x, tolerance) && y.isApproximatelyEqual(to.y, tolerance);
}

} // namespace vantiro
