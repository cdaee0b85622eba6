/*
 * Reduces paths to polylines, then measures the distance to them or tests whether they hold a
 * point. Path commands go through flatten, which hands curves to two recursive subdividers that
 * append to the contour being built. The distance query takes the nearest edge of the result,
 * while the fill queries pass it to a ray-crossing counter. No state is kept between calls, so
 * each query on a path flattens it again.
 */
#include "DrawGeometry/GeometryPathHitTester.hpp"

#include "DrawGeometry/PathCrossings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace vantiro {

using Finite::isFinite;

namespace {
// (a + b) × 0.5 per coordinate; none when either coordinate leaves the finite range.
std::optional<Point> midpoint(Point a, Point b) {
    return Point::make((a.x.value() + b.x.value()) * 0.5, (a.y.value() + b.y.value()) * 0.5);
}

// Infinity stands in for a missing distance: std::min then ignores it in the nearest-edge search,
// and the flatness tests catch it with isFinite.
double distanceOrInfinity(Point from, Point start, Point end) {
    const auto distance = GeometryPathHitTester::distanceToSegment(from, start, end);
    return distance ? distance->value() : std::numeric_limits<double>::infinity();
}

} // namespace

namespace GeometryPathHitTester {

std::vector<PathContour> flatten(const GeometryPath& path, Scalar tolerance) {
    std::vector<PathContour> contours;
    if (!(tolerance.value() > 0.0))
        return contours;
    std::vector<Point> building;
    std::optional<Point> subpathStart;
    // The moved-from vector is reset explicitly because the steps below rely on building.empty()
    // to tell whether a contour is under way.
    const auto emit = [&](bool closed) {
        contours.push_back(PathContour{std::move(building), closed});
        building = {};
    };
    // A segment or curve needs a point to start from: the contour's last point, or else the sub-path start.
    const auto startPoint = [&]() -> std::optional<Point> {
        // A close empties building but keeps subpathStart, so drawing can go on from there: move
        // A, line B, close, line C gives a closed contour A, B and an open one A, C. Before the
        // first move there is no start, and the segment is dropped.
        if (building.empty()) {
            if (!subpathStart)
                return std::nullopt;
            building.push_back(*subpathStart);
        }
        // The point is handed out as a copy, so it stays valid when flattening makes building
        // reallocate.
        return building.back();
    };
    for (const PathCommand& command : path.commands) {
        command.visit([&](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, PathCommand::Move>) {
                // A move ends the contour before it as open. A move directly followed by another
                // therefore leaves a contour of one point.
                if (!building.empty())
                    emit(false);
                building.push_back(step.point);
                subpathStart = step.point;
            } else if constexpr (std::is_same_v<Step, PathCommand::Line>) {
                if (startPoint())
                    building.push_back(step.point);
            } else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
                if (const auto start = startPoint())
                    flattenQuadratic(*start, step.control, step.end, tolerance, 0, building);
            } else if constexpr (std::is_same_v<Step, PathCommand::CubicCurve>) {
                if (const auto start = startPoint())
                    flattenCubic(*start, step.control1, step.control2, step.end, tolerance, 0, building);
            } else {
                // With nothing under way a close adds nothing, so repeated closes give no empty
                // contours.
                if (!building.empty())
                    emit(true);
            }
        });
    }
    if (!building.empty())
        emit(false);
    return contours;
}

// Halves the curve at its middle until each piece is flat enough, then appends that piece's end.
// The start is never appended, since the caller already has it in the list.
void flattenQuadratic(Point start, Point control, Point end, Scalar tolerance, int depth,
                      std::vector<Point>& into) {
    // Counting from depth 0, ten halvings give at most 1024 points for one curve.
    if (depth >= maximumSubdivisionDepth) {
        into.push_back(end);
        return;
    }
    // The distance is to the segment, not to its endless line. A control point in line with the
    // chord but beyond its end thus still forces a split.
    const double height = distanceOrInfinity(control, start, end);
    // Half the control point's distance from the chord bounds the curve's distance from it.
    const double deviation = height * 0.5;
    // Example with tolerance 0.5: start (0,0), control (5,4), end (10,0) has height 4 and
    // deviation 2, so it splits at (5,2). Each half has a deviation of about 0.46 and is accepted,
    // which appends (5,2) and (10,0).
    if (!isFinite(deviation) || deviation <= tolerance.value()) {
        into.push_back(end);
        return;
    }
    const auto m1 = midpoint(start, control);
    // Each midpoint is computed only if the one before it exists, so the single test of m below
    // covers them all.
    const auto m2 = m1 ? midpoint(control, end) : std::nullopt;
    const auto m = m2 ? midpoint(*m1, *m2) : std::nullopt;
    if (!m) {
        into.push_back(end);
        return;
    }
    // The first half must come first, because the points are appended in the order of travel along
    // the curve.
    flattenQuadratic(start, *m1, *m, tolerance, depth + 1, into);
    flattenQuadratic(*m, *m2, end, tolerance, depth + 1, into);
}

// The same halving as for a quadratic curve, with three rounds of midpoints because there are two
// control points.
void flattenCubic(Point start, Point control1, Point control2, Point end, Scalar tolerance, int depth,
                  std::vector<Point>& into) {
    if (depth >= maximumSubdivisionDepth) {
        into.push_back(end);
        return;
    }
    const double height1 = distanceOrInfinity(control1, start, end);
    const double height2 = distanceOrInfinity(control2, start, end);
    // The weights of the two control points on the curve add up to 3t(1 - t), which peaks at 0.75
    // for t = 0.5. The curve thus strays from the chord by at most 0.75 of the larger distance.
    const double deviation = std::max(height1, height2) * 0.75;
    if (!isFinite(deviation) || deviation <= tolerance.value()) {
        into.push_back(end);
        return;
    }
    const auto p01 = midpoint(start, control1);
    const auto p12 = p01 ? midpoint(control1, control2) : std::nullopt;
    const auto p23 = p12 ? midpoint(control2, end) : std::nullopt;
    const auto p012 = p23 ? midpoint(*p01, *p12) : std::nullopt;
    const auto p123 = p012 ? midpoint(*p12, *p23) : std::nullopt;
    const auto m = p123 ? midpoint(*p012, *p123) : std::nullopt;
    if (!m) {
        into.push_back(end);
        return;
    }
    flattenCubic(start, *p01, *p012, *m, tolerance, depth + 1, into);
    flattenCubic(*m, *p123, *p23, end, tolerance, depth + 1, into);
}

std::optional<Scalar> distanceToSegment(Point from, Point segmentStart, Point segmentEnd) {
    const double px = from.x.value();
    const double py = from.y.value();
    const double ax = segmentStart.x.value();
    const double ay = segmentStart.y.value();
    const double bx = segmentEnd.x.value();
    const double by = segmentEnd.y.value();
    const double dx = bx - ax;
    const double dy = by - ay;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared > 0.0 && isFinite(lengthSquared)) {
        // t is the place of the nearest point along the segment, from 0 to 1. For the segment
        // (0,0) to (10,0), the point (3,4) gives t = 0.3 and distance 4; (13,4) gives 1.3, clamped
        // to 1, and distance 5.
        double t = ((px - ax) * dx + (py - ay) * dy) / lengthSquared;
        t = std::min(t, 1.0);
        if (t < 0.0)
            t = 0.0;
        // A NaN passes through both clamps unchanged and leads to the end-point distance below.
        if (isFinite(t))
            return Scalar::make(std::hypot(px - (ax + dx * t), py - (ay + dy * t)));
    }
    // A zero-length segment, or one too long to project onto: measure to the nearer end.
    return Scalar::make(std::min(std::hypot(px - ax, py - ay), std::hypot(px - bx, py - by)));
}

std::optional<Scalar> distance(Point from, const GeometryPath& to, Scalar tolerance) {
    const std::vector<PathContour> contours = flatten(to, tolerance);
    if (contours.empty())
        return std::nullopt;
    double nearest = std::numeric_limits<double>::infinity();
    for (const PathContour& contour : contours) {
        const std::vector<Point>& points = contour.points;
        if (points.empty())
            continue;
        if (points.size() == 1) {
            // A lone point is measured as a segment of zero length.
            nearest = std::min(nearest, distanceOrInfinity(from, points[0], points[0]));
            continue;
        }
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            nearest = std::min(nearest, distanceOrInfinity(from, points[i], points[i + 1]));
        // The closing edge is not stored in the points, so it is measured separately. An open
        // contour has none here, although the fill tests close it.
        if (contour.isClosed)
            nearest = std::min(nearest, distanceOrInfinity(from, points.back(), points.front()));
    }
    return Scalar::make(nearest);
}

// Crossings are summed over all contours before the rule is applied, which is what makes holes
// work. Inside two nested squares drawn in the same direction the count is 2 and the winding is 2
// or -2: outside by even-odd, inside by non-zero.
bool fillContains(Point point, std::span<const PathContour> contours, PathFillRule fillRule) {
    detail::PathCrossings crossings;
    for (const PathContour& contour : contours)
        crossings.add(point, contour.points);
    return crossings.inside(fillRule);
}

bool contains(Point point, const GeometryPath& in, PathFillRule fillRule, Scalar tolerance) {
    const std::vector<PathContour> contours = flatten(in, tolerance);
    return fillContains(point, contours, fillRule);
}

bool contains(Point point, std::span<const Point> inPolygon, PathFillRule fillRule) {
    detail::PathCrossings crossings;
    crossings.add(point, inPolygon);
    return crossings.inside(fillRule);
}

} // namespace GeometryPathHitTester

} // namespace vantiro
