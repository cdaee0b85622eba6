// The direction scans at the ends of a line, the arrowhead outlines and the circle path they use.

#include "DrawGeometry/Finite.hpp"
#include "DrawModel/Element/Bounds/ElementBounds.hpp"
#include "Platform/Expected.hpp"

#include <cmath>

namespace vantiro {

namespace {

using Failure = std::unexpected<ElementBoundsError>;
// The one error the functions below return: the segment's length or an outline corner came out
// beyond what a finite number can hold.
constexpr Failure invalid{ElementBoundsError::invalidDerivedGeometry};

// tan 25 degrees: the half-angle between each wing and the shaft.
constexpr double wingSlope = 0.46630765815499864;
// 4(sqrt 2 - 1)/3: the control distance, per unit of radius, of a cubic quarter circle.
constexpr double circleKappa = 0.5522847498307936;

enum class Shape { chevron, bar, circle, triangle, diamond };

// The filled and outlined variant of a kind share one shape; an unknown kind is drawn as an arrow.
Shape shapeOf(const Arrowhead& arrowhead) {
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // that has no shape yet.
    switch (arrowhead.kind()) {
    case Arrowhead::Kind::arrow:
    case Arrowhead::Kind::other:
        return Shape::chevron;
    case Arrowhead::Kind::bar:
        return Shape::bar;
    case Arrowhead::Kind::dot:
    case Arrowhead::Kind::circle:
    case Arrowhead::Kind::circleOutline:
        return Shape::circle;
    case Arrowhead::Kind::triangle:
    case Arrowhead::Kind::triangleOutline:
        return Shape::triangle;
    case Arrowhead::Kind::diamond:
    case Arrowhead::Kind::diamondOutline:
        return Shape::diamond;
    }
    // Reached only if the kind holds a value outside the cases above; it too is drawn as a
    // chevron.
    return Shape::chevron;
}

// The comparison is exact, with no tolerance: a point that is off the tip by the smallest step
// already gives the segment a direction.
bool differs(Point a, Point b) {
    return a.x.value() != b.x.value() || a.y.value() != b.y.value();
}

} // namespace

namespace ElementBounds {

std::optional<ArrowheadDirection> startArrowheadDirection(std::span<const Point> points) {
    return firstDistinctSegment(points);
}

std::optional<ArrowheadDirection> endArrowheadDirection(std::span<const Point> points) {
    return lastDistinctSegment(points);
}

std::expected<std::optional<GeometryPath>, ElementBoundsError>
arrowheadOutline(const Arrowhead& arrowhead, Point tip, Point from, Scalar strokeWidth) {
    return makeArrowheadPoints(arrowhead, tip, from, strokeWidth);
}

// Skips the points that repeat the first one. For (0,0), (0,0), (3,4) the tip is (0,0) and the
// segment comes from (3,4). No points, a single point or only equal points give no direction.
std::optional<ArrowheadDirection> firstDistinctSegment(std::span<const Point> points) {
    if (points.empty())
        return std::nullopt;
    const Point tip = points.front();
    for (const Point& point : points.subspan(1))
        if (differs(point, tip))
            return ArrowheadDirection{tip, point};
    return std::nullopt;
}

std::optional<ArrowheadDirection> lastDistinctSegment(std::span<const Point> points) {
    if (points.empty())
        return std::nullopt;
    const Point tip = points.back();
    // The index is tested before it is lowered, so it cannot run below zero inside the body: three
    // points are read at 1, then 0, and a single point skips the loop.
    for (std::size_t i = points.size() - 1; i-- > 0;)
        if (differs(points[i], tip))
            return ArrowheadDirection{tip, points[i]};
    return std::nullopt;
}

// Three results are possible: a path, an empty optional when tip and from coincide (nothing to
// draw, not a failure), or the error when a value overflows.
std::expected<std::optional<GeometryPath>, ElementBoundsError>
makeArrowheadPoints(const Arrowhead& arrowhead, Point tip, Point from, Scalar strokeWidth) {
    const double tipX = tip.x.value();
    const double tipY = tip.y.value();
    const double dx = tipX - from.x.value();
    const double dy = tipY - from.y.value();
    const double length = std::hypot(dx, dy);
    // Must come before the divisions by length below; written as a negation, it would also stop a
    // length that is not a number.
    if (!(length > 0.0))
        return std::optional<GeometryPath>();
    // Two finite points can still lie so far apart that their difference or distance overflows.
    if (!Finite::isFinite(length))
        return invalid;

    const Shape shape = shapeOf(arrowhead);
    const double size = shape == Shape::diamond ? 12.0 : 15.0;
    const double factor = shape == Shape::diamond ? 0.25 : 0.5;
    // A thick stroke gets a larger head, but never more than the given share of the segment.
    const double thick = 4.0 * strokeWidth.value();
    const double cap = thick >= size ? thick : size;
    const double share = length * factor;
    // With a stroke of 2, thick is 8 and cap stays 15: a triangle on a segment of 100 gets a head
    // of 15, on a segment of 20 one of 10. As the result never exceeds share, it is finite even if
    // thick overflows.
    const double headLength = share < cap ? share : cap;

    // (ux, uy) is the unit vector from `from` to the tip, and (nx, ny) the same vector turned by a
    // quarter. For dx 3 and dy 4 they are (0.6, 0.8) and (-0.8, 0.6).
    const double ux = dx / length;
    const double uy = dy / length;
    const double nx = -uy;
    const double ny = ux;
    const double wing = headLength * wingSlope;
    const double half = headLength / 2.0;

    // Every corner goes through one check, so that a single overflowing coordinate fails the outline.
    bool finite = true;
    const auto point = [&finite](double x, double y) {
        const std::optional<Point> made = Point::make(x, y);
        if (!made) {
            // The default point only lets the switch run on; the check after it discards the whole
            // path.
            finite = false;
            return Point{};
        }
        return *made;
    };

    GeometryPath path;
    switch (shape) {
    case Shape::chevron: {
        // For a tip at (100,0), a segment from (0,0) and a head of 15, the wings end near (85,7)
        // and (85,-7). The path stays open.
        const Point left = point((tipX - headLength * ux) + wing * nx, (tipY - headLength * uy) + wing * ny);
        const Point right = point((tipX - headLength * ux) - wing * nx, (tipY - headLength * uy) - wing * ny);
        path.commands = {PathCommand::move(left), PathCommand::line(tip), PathCommand::line(right)};
        break;
    }
    case Shape::bar: {
        const Point left = point(tipX + half * nx, tipY + half * ny);
        const Point right = point(tipX - half * nx, tipY - half * ny);
        path.commands = {PathCommand::move(left), PathCommand::line(right)};
        break;
    }
    case Shape::circle: {
        // The circle touches the tip.
        const Point center = point(tipX - half * ux, tipY - half * uy);
        if (finite)
            path = circlePath(center, VANTIRO_MUST(Scalar::make(half)));
        break;
    }
    case Shape::triangle: {
        const Point left = point((tipX - headLength * ux) + wing * nx, (tipY - headLength * uy) + wing * ny);
        const Point right = point((tipX - headLength * ux) - wing * nx, (tipY - headLength * uy) - wing * ny);
        path.commands = {PathCommand::move(tip), PathCommand::line(left), PathCommand::line(right),
                         PathCommand::close()};
        break;
    }
    case Shape::diamond: {
        // The side corners lie halfway along the head, so it is as wide as it is long: a head of
        // 12 at (100,0) coming from (0,0) has corners (94,6), (88,0) and (94,-6).
        const Point left = point((tipX - half * ux) + half * nx, (tipY - half * uy) + half * ny);
        const Point back = point(tipX - headLength * ux, tipY - headLength * uy);
        const Point right = point((tipX - half * ux) - half * nx, (tipY - half * uy) - half * ny);
        path.commands = {PathCommand::move(tip), PathCommand::line(left), PathCommand::line(back),
                         PathCommand::line(right), PathCommand::close()};
        break;
    }
    }
    if (!finite)
        return invalid;
    return path;
}

GeometryPath circlePath(Point center, Scalar radius) {
    const double cx = center.x.value();
    const double cy = center.y.value();
    const double r = radius.value();
    const double k = r * circleKappa;
    // There is no error to return here, so a coordinate pair that makes no point is replaced by
    // the center.
    const auto at = [center](double x, double y) { return Point::make(x, y).value_or(center); };
    return GeometryPath{{
        PathCommand::move(at(cx, cy - r)),
        PathCommand::cubicCurve(at(cx + k, cy - r), at(cx + r, cy - k), at(cx + r, cy)),
        PathCommand::cubicCurve(at(cx + r, cy + k), at(cx + k, cy + r), at(cx, cy + r)),
        PathCommand::cubicCurve(at(cx - k, cy + r), at(cx - r, cy + k), at(cx - r, cy)),
        PathCommand::cubicCurve(at(cx - r, cy - k), at(cx - k, cy - r), at(cx, cy - r)),
        PathCommand::close(),
    }};
}

} // namespace ElementBounds

} // namespace vantiro
