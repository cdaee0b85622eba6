// Short builders for the geometry tests: literal values that are known to be finite.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/PathCommand.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawGeometry/Vector.hpp"

#include <initializer_list>
#include <limits>
#include <ostream>
#include <vector>

namespace vantiro {

// Readable failure messages for points and rectangles.
inline void PrintTo(const Point& point, std::ostream* out) {
    *out << "(" << point.x.value() << ", " << point.y.value() << ")";
}
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of the
// type it prints; moved into GeometryTestSupport below, it would be silently ignored.
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.minX().value() << ", " << rect.minY().value() << ", " << rect.width().value() << ", "
         << rect.height().value() << "; max " << rect.maxX().value() << ", " << rect.maxY().value() << ")";
}

namespace GeometryTestSupport {
// The double nearest to pi, slightly below the true value. Doubling it is exact, so 2 * pi adds no
// further rounding.
constexpr double pi = 3.141592653589793;
// For tests that hand a non-finite value straight to a make function. Neither this nor notANumber
// may go through the builders below.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The builders dereference what make returns without looking. A value that make refuses leaves an
// empty optional, and dereferencing that is undefined behaviour, so refusals must be tested by
// calling make directly.
inline Scalar s(double value) {
    return *Scalar::make(value);
}
inline Point p(double x, double y) {
    return *Point::make(x, y);
}
// Takes a corner and a size, not two corners: the extent from (-5, -2) to (8, 4) is written r(-5,
// -2, 13, 6).
inline Rect r(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}
inline Vector v(double dx, double dy) {
    return *Vector::make(dx, dy);
}
inline Angle a(double radians) {
    return *Angle::make(radians);
}
inline PathCommand moveTo(double x, double y) {
    return PathCommand::move(p(x, y));
}
inline PathCommand lineTo(double x, double y) {
    return PathCommand::line(p(x, y));
}
// Control points come first and the end point last; the start is whatever point the preceding
// command left.
inline PathCommand quadTo(double cx, double cy, double x, double y) {
    return PathCommand::quadraticCurve(p(cx, cy), p(x, y));
}
inline PathCommand cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    return PathCommand::cubicCurve(p(c1x, c1y), p(c2x, c2y), p(x, y));
}
inline PathCommand closePath() {
    return PathCommand::close();
}
inline GeometryPath path(std::initializer_list<PathCommand> commands) {
    return GeometryPath{std::vector<PathCommand>(commands)};
}
// The closed path through the given corners.
inline GeometryPath polygonPath(std::initializer_list<Point> corners) {
    // The first corner becomes a move because the list is still empty at that moment, and later
    // ones become lines. The first corner must not be repeated at the end, as the close supplies
    // that edge. With no corners, the result holds a lone close.
    GeometryPath result;
    for (const Point& corner : corners)
        result.commands.push_back(result.commands.empty() ? PathCommand::move(corner)
                                                          : PathCommand::line(corner));
    result.commands.push_back(PathCommand::close());
    return result;
}
} // namespace GeometryTestSupport

} // namespace vantiro
