/*
 * Tells whether a shape lies within a rectangle or touches it. Both test overloads reduce their
 * input to a span of contours, and testContours then picks the containment or the touching check;
 * intersects goes straight to the latter. The templates read a contour only through pointsOf and
 * isClosed, so flattened paths and bare polygons share the same code. Touching is decided by
 * clipping edges first, and by the fill only when no edge reaches the rectangle.
 */
#include "DrawGeometry/GeometryPathRegionTester.hpp"

#include "DrawGeometry/GeometryPathHitTester.hpp"
#include "DrawGeometry/PathCrossings.hpp"

#include <array>
#include <vector>

namespace vantiro {

using Finite::isFinite;

namespace {
// A polygon viewed as one closed contour, so that it is tested without copying its points.
struct PolygonContour {
    // A view only: the caller's points must outlive it.
    std::span<const Point> points;
};

std::span<const Point> pointsOf(const PathContour& contour) {
    return contour.points;
}
bool isClosed(const PathContour& contour) {
    return contour.isClosed;
}
std::span<const Point> pointsOf(const PolygonContour& contour) {
    return contour.points;
}
bool isClosed(const PolygonContour&) {
    return true;
}

// Shrinks the rectangle by the outset instead of growing the shape. Checking the points is enough,
// because a straight edge between two points of a rectangle stays in it. With sides at 0 and 10
// and an outset of 2, coordinates must lie from 2 to 8.
template <class Contour> bool containedIn(std::span<const Contour> contours, Rect rect, Scalar outset) {
    const double inset = outset.value();
    const double minX = rect.minX().value() + inset;
    if (!isFinite(minX))
        return false;
    const double minY = rect.minY().value() + inset;
    if (!isFinite(minY))
        return false;
    const double maxX = rect.maxX().value() - inset;
    if (!isFinite(maxX))
        return false;
    const double maxY = rect.maxY().value() - inset;
    if (!isFinite(maxY))
        return false;
    // An outset above half the width or height leaves no room: 6 on a side from 0 to 10 gives a
    // minimum of 6 and a maximum of 4.
    if (maxX < minX || maxY < minY)
        return false;
    for (const Contour& contour : contours) {
        for (const Point& point : pointsOf(contour)) {
            const double x = point.x.value();
            const double y = point.y.value();
            if (!(minX <= x && x <= maxX && minY <= y && y <= maxY))
                return false;
        }
    }
    return true;
}

template <class Contour>
bool fillHoldsCorner(std::span<const Contour> contours, Rect rect, PathFillRule fillRule) {
    // Each corner needs a fresh count, taken over all contours together so that holes are
    // respected.
    for (const Point& corner : rect.corners()) {
        detail::PathCrossings crossings;
        for (const Contour& contour : contours)
            crossings.add(corner, pointsOf(contour));
        if (crossings.inside(fillRule))
            return true;
    }
    return false;
}

template <class Contour>
bool touches(std::span<const Contour> contours, Rect rect, std::optional<PathFillRule> fillRule,
             Scalar outset) {
    const auto grown = rect.expanded(outset);
    if (!grown)
        return false;
    for (const Contour& contour : contours) {
        const std::span<const Point> points = pointsOf(contour);
        if (points.empty())
            continue;
        if (points.size() == 1) {
            // A lone point has no edge to clip, so it is tested directly against the grown
            // rectangle.
            if (grown->contains(points[0]))
                return true;
            continue;
        }
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            if (GeometryPathRegionTester::segmentIntersectsRect(points[i], points[i + 1], *grown))
                return true;
        // A fill closes an open shape along this chord, but no stroke runs there, so the outset does
        // not reach beyond it.
        if (isClosed(contour)) {
            if (GeometryPathRegionTester::segmentIntersectsRect(points.back(), points.front(), *grown))
                return true;
        } else if (fillRule) {
            if (GeometryPathRegionTester::segmentIntersectsRect(points.back(), points.front(), rect))
                return true;
        }
    }
    // Catches a rectangle lying wholly inside a filled shape, where no edge comes near it.
    return fillRule && fillHoldsCorner(contours, rect, *fillRule);
}

template <class Contour>
bool testContours(std::span<const Contour> contours, Rect rect, PathRegionMode mode,
                  std::optional<PathFillRule> fillRule, Scalar outset) {
    // The empty case must stop here, since containedIn finds no failing point in an empty list and
    // would return true.
    if (outset.value() < 0.0 || contours.empty())
        return false;
    if (mode == PathRegionMode::containment)
        return containedIn(contours, rect, outset);
    return touches(contours, rect, fillRule, outset);
}
} // namespace

namespace GeometryPathRegionTester {

bool test(const GeometryPath& path, Rect against, PathRegionMode mode, std::optional<PathFillRule> fillRule,
          Scalar outset, Scalar tolerance) {
    // Tested again ahead of testContours so that a negative outset costs no flattening.
    if (outset.value() < 0.0)
        return false;
    const std::vector<PathContour> contours = GeometryPathHitTester::flatten(path, tolerance);
    return testContours(std::span<const PathContour>(contours), against, mode, fillRule, outset);
}

bool test(std::span<const Point> polygon, Rect against, PathRegionMode mode,
          std::optional<PathFillRule> fillRule, Scalar outset) {
    // An empty polygon would still count as one contour and get past the empty test in
    // testContours, then pass containment for lack of points.
    if (polygon.empty())
        return false;
    const std::array<PolygonContour, 1> contours{PolygonContour{polygon}};
    return testContours(std::span<const PolygonContour>(contours), against, mode, fillRule, outset);
}

bool intersects(std::span<const PathContour> contours, Rect rect, std::optional<PathFillRule> fillRule,
                Scalar outset) {
    return touches(contours, rect, fillRule, outset);
}

// Narrows the range of t, from 0 at the start to 1 at the end, in which the segment is within all
// four sides. From (-5,5) to (15,5) against a square from 0 to 10, the left side raises enter to
// 0.25 and the right side lowers leave to 0.75, so they meet.
bool segmentIntersectsRect(Point start, Point end, Rect rect) {
    const double x0 = start.x.value();
    const double y0 = start.y.value();
    const double dx = end.x.value() - x0;
    const double dy = end.y.value() - y0;
    if (!isFinite(dx) || !isFinite(dy))
        return false;
    const std::array<std::array<double, 2>, 4> sides{{
        {-dx, x0 - rect.minX().value()},
        {dx, rect.maxX().value() - x0},
        {-dy, y0 - rect.minY().value()},
        {dy, rect.maxY().value() - y0},
    }};
    double enter = 0.0;
    double leave = 1.0;
    for (const auto& [p, q] : sides) {
        // A segment of zero length takes this branch for all four sides, which makes it a plain
        // point-in-rectangle test.
        if (p == 0.0) {
            // Parallel to this side: outside it means outside the rectangle.
            if (q < 0.0)
                return false;
            continue;
        }
        const double r = q / p;
        if (!isFinite(r))
            return false;
        // A negative p means the segment heads inward across this side, so r can only raise enter;
        // a positive p means it heads outward.
        if (p < 0.0) {
            if (r > enter)
                enter = r;
        } else if (r < leave) {
            leave = r;
        }
        // Equality passes, since a segment that meets just a corner has enter equal to leave.
        if (leave < enter)
            return false;
    }
    return true;
}

} // namespace GeometryPathRegionTester

} // namespace vantiro
