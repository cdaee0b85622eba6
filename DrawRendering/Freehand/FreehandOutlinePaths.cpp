#include "DrawGeometry/Finite.hpp"
#include "DrawRendering/Freehand/FreehandOutlineSteps.hpp"

namespace vantiro {

namespace FreehandStrokeGeometry {
namespace {

// Point::make, inlined: an outline has thousands of points to check.
std::optional<Point> freehandPoint(double x, double y) {
    const std::optional<Scalar> checkedX = Scalar::make(x);
    const std::optional<Scalar> checkedY = Scalar::make(y);
    if (!checkedX || !checkedY)
        return std::nullopt;
    return Point{*checkedX, *checkedY};
}

// The same for coordinates already checked finite: no optional to carry through the hot loops.
Point freehandCheckedPoint(double x, double y) {
    return Point{*Scalar::make(x), *Scalar::make(y)};
}

std::optional<Point> freehandMidpoint(Point a, Point b) {
    return freehandPoint((a.x.value() + b.x.value()) / 2, (a.y.value() + b.y.value()) / 2);
}

} // namespace

std::optional<GeometryPath> smoothPath(std::span<const Point> points, bool closed) {
    GeometryPath path;
    if (points.empty())
        return path;
    path.commands.reserve(points.size() + 3);
    path.commands.push_back(PathCommand::move(points[0]));
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double x = (points[i].x.value() + points[i + 1].x.value()) / 2;
        const double y = (points[i].y.value() + points[i + 1].y.value()) / 2;
        if (!Finite::isFinite(x) || !Finite::isFinite(y))
            return std::nullopt;
        path.commands.emplace_back(PathCommand::QuadraticCurve{points[i], freehandCheckedPoint(x, y)});
    }
    if (!closed) {
        path.commands.push_back(PathCommand::line(points.back()));
        return path;
    }
    const std::optional<Point> closing = freehandMidpoint(points.back(), points.front());
    if (!closing)
        return std::nullopt;
    path.commands.push_back(PathCommand::quadraticCurve(points.back(), *closing));
    path.commands.push_back(PathCommand::line(points.front()));
    path.commands.push_back(PathCommand::close());
    return path;
}

std::optional<std::vector<Point>> finitePoints(std::span<const FreehandVec> points) {
    std::vector<Point> finite;
    finite.reserve(points.size());
    for (const FreehandVec& point : points) {
        if (!Finite::isFinite(point.x) || !Finite::isFinite(point.y))
            return std::nullopt;
        finite.push_back(freehandCheckedPoint(point.x, point.y));
    }
    return finite;
}

} // namespace FreehandStrokeGeometry

} // namespace vantiro
