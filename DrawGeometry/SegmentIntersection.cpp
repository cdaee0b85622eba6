/*
 * Finds where a segment meets a polygon or an ellipse by solving for the parameter t in from +
 * d·t, with t = 0 at the start and t = 1 at the end. Parameters outside that range are dropped,
 * and the rest are put in ascending order before they become points, which gives the order along
 * the segment. A non-finite intermediate value empties the whole list, so a caller does not get
 * part of the crossings.
 */
#include "DrawGeometry/SegmentIntersection.hpp"

#include "Platform/Expected.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantiro {

using Finite::isFinite;

namespace {
// Turns kept segment parameters, in ascending order, into the points a + d·t; one non-finite point
// empties the whole result.
void placeAlong(Point from, double dx, double dy, std::span<const double> parameters,
                std::vector<Point>& into) {
    for (double t : parameters) {
        const auto point = Point::make(from.x.value() + dx * t, from.y.value() + dy * t);
        if (!point) {
            into.clear();
            return;
        }
        into.push_back(*point);
    }
}
} // namespace

namespace SegmentIntersection {

std::vector<Point> polygonIntersections(Point from, Point to, std::span<const Point> polygon) {
    std::vector<Point> result;
    if (polygon.size() < 3)
        return result;
    const double ax = from.x.value();
    const double ay = from.y.value();
    const double dx = to.x.value() - ax;
    const double dy = to.y.value() - ay;
    if (!isFinite(dx) || !isFinite(dy) || (dx == 0.0 && dy == 0.0))
        return result;
    // The parameters are gathered in the result's own storage (as x, y unused) and turned into points
    // once sorted, so that nothing but the result list is allocated.
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point start = polygon[i];
        const Point end = polygon[i + 1 == polygon.size() ? 0 : i + 1];
        const double ex = end.x.value() - start.x.value();
        const double ey = end.y.value() - start.y.value();
        const double wx = start.x.value() - ax;
        const double wy = start.y.value() - ay;
        // The cross product of the segment and edge directions. For (0, 0) to (10, 0) against the
        // edge (4, -2) to (4, 2) it is 40, so t = 16 / 40 = 0.4 and u = 20 / 40 = 0.5, which
        // places the crossing at (4, 0).
        const double denominator = dx * ey - dy * ex;
        if (!isFinite(ex) || !isFinite(ey) || !isFinite(wx) || !isFinite(wy) || !isFinite(denominator))
            return {};
        // Parallel edges, even ones lying on the segment, and edges of zero length add no point of
        // their own.
        if (denominator == 0.0)
            continue;
        const double t = (wx * ey - wy * ex) / denominator;
        const double u = (dy * wx - dx * wy) / denominator;
        if (!isFinite(t) || !isFinite(u))
            return {};
        // Both ends of the segment count, while u = 1 is left to the next edge. t was found finite
        // just above, so Scalar::make cannot refuse it.
        if (0.0 <= t && t <= 1.0 && 0.0 <= u && u < 1.0)
            result.push_back(Point{VANTIRO_MUST(Scalar::make(t)), Scalar::zero()});
    }
    // x still holds t here. Sorting after the points are placed would order them by scene x, which
    // is backwards for a segment running left.
    std::sort(result.begin(), result.end(), [](Point a, Point b) { return a.x < b.x; });
    for (Point& point : result) {
        const double t = point.x.value();
        const auto placed = Point::make(ax + dx * t, ay + dy * t);
        if (!placed)
            return {};
        point = *placed;
    }
    return result;
}

std::vector<Point> ellipseIntersections(Point from, Point to, Rect ellipseIn) {
    std::vector<Point> result;
    const double rx = ellipseIn.width().value() * 0.5;
    const double ry = ellipseIn.height().value() * 0.5;
    const double cx = rx + ellipseIn.minX().value();
    const double cy = ry + ellipseIn.minY().value();
    if (!isFinite(rx) || !isFinite(ry) || !isFinite(cx) || !isFinite(cy))
        return result;
    // Both radii are divisors below, so a flat ellipse has to leave here.
    if (!(rx > 0.0 && ry > 0.0))
        return result;
    const double dx = to.x.value() - from.x.value();
    const double dy = to.y.value() - from.y.value();
    if (!isFinite(dx) || !isFinite(dy))
        return result;

    // In coordinates where the ellipse is the unit circle, solve |p + v·t| = 1.
    const double px = (from.x.value() - cx) / rx;
    const double py = (from.y.value() - cy) / ry;
    const double vx = dx / rx;
    const double vy = dy / ry;
    const double a = vx * vx + vy * vy;
    // Half the usual linear coefficient, which is why no factors 2 and 4 appear below. For the
    // rectangle (0, 0, 20, 10) and a segment from (-10, 5) to (30, 5), a = 16, b = -8 and c = 3.
    // The discriminant is 16 and the roots are 0.25 and 0.75, the points (0, 5) and (20, 5).
    const double b = vx * px + vy * py;
    const double c = (px * px + py * py) - 1.0;
    for (double value : {px, py, vx, vy, a, b, c})
        if (!isFinite(value))
            return result;
    // A segment of zero length gives a = 0, which would be divided by below.
    if (!(a > 0.0))
        return result;
    const double discriminant = b * b - a * c;
    if (!isFinite(discriminant) || discriminant < 0.0)
        return result;

    std::array<double, 2> roots{};
    std::size_t rootCount = 0;
    if (discriminant == 0.0) {
        roots[rootCount++] = -b / a;
    } else {
        const double s = std::sqrt(discriminant);
        // With a > 0 and s > 0 the roots come out ascending, rounding being monotone.
        roots[rootCount++] = (-b - s) / a;
        roots[rootCount++] = (s - b) / a;
    }
    std::array<double, 2> kept{};
    std::size_t keptCount = 0;
    // The roots belong to the endless line, so a segment wholly inside the ellipse keeps neither
    // of them.
    for (std::size_t i = 0; i < rootCount; ++i)
        if (0.0 <= roots[i] && roots[i] <= 1.0)
            kept[keptCount++] = roots[i];
    placeAlong(from, dx, dy, std::span<const double>(kept.data(), keptCount), result);
    return result;
}

} // namespace SegmentIntersection

} // namespace vantiro
