// Flattening of paths into contours, and the pointer questions asked of them: how far is a point from an
// outline, and does a filled shape hold it. Selection, binding and the renderer's hit test ask these on
// every pointer movement, so work is bounded: depth 10 per curve, nothing allocated beyond the contours.
#pragma once

#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/PathContour.hpp"
#include "DrawGeometry/PathFillRule.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"

#include <optional>
#include <span>
#include <vector>

namespace vantiro {

namespace GeometryPathHitTester {
inline constexpr int maximumSubdivisionDepth = 10;

// Contours whose points stray from the curves by about the tolerance at most. A tolerance that is not
// positive gives no contours, so every test built on flattening then finds nothing.
std::vector<PathContour> flatten(const GeometryPath& path, Scalar tolerance);

// Appends the flattened curve from `start`, ending exactly on `end`. A piece whose subdivision would
// overflow is replaced by its chord.
void flattenQuadratic(Point start, Point control, Point end, Scalar tolerance, int depth,
                      std::vector<Point>& into);
void flattenCubic(Point start, Point control1, Point control2, Point end, Scalar tolerance, int depth,
                  std::vector<Point>& into);

// None only when the distance itself is beyond the finite range.
std::optional<Scalar> distanceToSegment(Point from, Point segmentStart, Point segmentEnd);

// None when the path flattens to nothing.
std::optional<Scalar> distance(Point from, const GeometryPath& to, Scalar tolerance);

// Every contour counts as closed. A crossing exactly at the point does not count, so an axis-aligned
// square holds its left and top edges but not its right and bottom ones.
bool fillContains(Point point, std::span<const PathContour> contours, PathFillRule fillRule);
bool contains(Point point, const GeometryPath& in, PathFillRule fillRule, Scalar tolerance);
bool contains(Point point, std::span<const Point> inPolygon, PathFillRule fillRule);
} // namespace GeometryPathHitTester

} // namespace vantiro
