#include "DrawGeometry/Finite.hpp"
#include "DrawRendering/Freehand/FreehandOutlineSteps.hpp"
#include "Platform/Expected.hpp"

#include <bit>
#include <cstddef>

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
    return Point{VANTIRO_MUST(Scalar::make(x)), VANTIRO_MUST(Scalar::make(y))};
}

// A coordinate already known to be finite, or one of a path about to be dropped because a check gathered
// on the way failed; spares the hot loop a test per coordinate.
Point freehandUncheckedPoint(double x, double y) {
    return Point{std::bit_cast<Scalar>(x), std::bit_cast<Scalar>(y)};
}

// What writing the curves gathers: whether any coordinate or midpoint was not finite (x - x is 0 for a
// finite x and NaN otherwise; a midpoint is finite exactly when the sum of its coordinates is), and the
// extremes of the points.
struct FreehandCurveScan {
    double nonFinite = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Appends the curves of a smoothed path: from each point but the last, to the midpoint with the next,
// the point being the control. Gathers the checks and extremes on the way.
void freehandAppendCurves(std::span<const FreehandVec> points, FreehandCurveScan& scan,
                          PathCommandList& commands) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const FreehandVec point = points[i];
        const FreehandVec next = points[i + 1];
        const double sumX = point.x + next.x;
        const double sumY = point.y + next.y;
        scan.nonFinite += ((next.x - next.x) + (next.y - next.y)) + ((sumX - sumX) + (sumY - sumY));
        scan.minX = next.x < scan.minX ? next.x : scan.minX;
        scan.minY = next.y < scan.minY ? next.y : scan.minY;
        scan.maxX = scan.maxX < next.x ? next.x : scan.maxX;
        scan.maxY = scan.maxY < next.y ? next.y : scan.maxY;
        commands.addQuadraticCurve(freehandUncheckedPoint(point.x, point.y),
                                   freehandUncheckedPoint(sumX / 2, sumY / 2));
    }
}

std::optional<Point> freehandMidpoint(Point a, Point b) {
    return freehandPoint((a.x.value() + b.x.value()) / 2, (a.y.value() + b.y.value()) / 2);
}

} // namespace

std::optional<GeometryPath> smoothPath(std::span<const Point> points, bool closed) {
    GeometryPath path;
    if (points.empty())
        return path;
    path.commands.reserve(points.size() + 3, 2 * points.size() + 2);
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

std::optional<GeometryPath> smoothPathOfFinite(std::span<const FreehandVec> points, bool closed,
                                               PathControlExtremes* extremes) {
    GeometryPath path;
    if (points.empty())
        return path;
    const std::size_t count = points.size();
    const FreehandVec start = points[0];
    const FreehandVec end = points[count - 1];
    FreehandCurveScan scan{(start.x - start.x) + (start.y - start.y), start.x, start.y, start.x, start.y};
    if (closed) {
        const double sumX = end.x + start.x;
        const double sumY = end.y + start.y;
        scan.nonFinite += (sumX - sumX) + (sumY - sumY);
    }
    // A move, a curve per point but the last, then a line (open) or the closing curve, a line and a close.
    // The curves are written in one insertion, the checks gathered on the way and decided at the end.
    path.commands.reserve(closed ? count + 3 : count + 1, closed ? 2 * count + 2 : 2 * count);
    const Point first = freehandUncheckedPoint(start.x, start.y);
    const Point last = freehandUncheckedPoint(end.x, end.y);
    path.commands.push_back(PathCommand::move(first));
    freehandAppendCurves(points, scan, path.commands);
    if (scan.nonFinite != 0)
        return std::nullopt;
    if (!closed) {
        path.commands.push_back(PathCommand::line(last));
    } else {
        path.commands.push_back(
            PathCommand::quadraticCurve(last, VANTIRO_MUST(freehandMidpoint(last, first))));
        path.commands.push_back(PathCommand::line(first));
        path.commands.push_back(PathCommand::close());
    }
    // Every midpoint lies between its two points, so the points alone reach the control points' extremes.
    if (extremes != nullptr)
        *extremes = PathControlExtremes{scan.minX, scan.minY, scan.maxX, scan.maxY};
    return path;
}

bool isSmoothable(std::span<const FreehandVec> points, bool closed) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const FreehandVec point = points[i];
        if (!Finite::isFinite(point.x) || !Finite::isFinite(point.y))
            return false;
        const bool hasNext = i + 1 < points.size();
        if (!hasNext && !closed)
            break;
        const FreehandVec next = hasNext ? points[i + 1] : points[0];
        if (!Finite::isFinite((point.x + next.x) / 2) || !Finite::isFinite((point.y + next.y) / 2))
            return false;
    }
    return true;
}

} // namespace FreehandStrokeGeometry

} // namespace vantiro
