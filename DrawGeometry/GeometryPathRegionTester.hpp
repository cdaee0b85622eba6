// The marquee's question of a shape: does it lie wholly inside a rectangle, or touch it. The outset is how
// far the shape's visible extent (its stroke) reaches beyond the path; an absent fill rule means the shape
// is an outline with no interior.
#pragma once

#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/PathContour.hpp"
#include "DrawGeometry/PathFillRule.hpp"
#include "DrawGeometry/PathRegionMode.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Scalar.hpp"

#include <optional>
#include <span>

namespace vantiro {

namespace GeometryPathRegionTester {
bool test(const GeometryPath& path, Rect against, PathRegionMode mode, std::optional<PathFillRule> fillRule,
          Scalar outset, Scalar tolerance);
// The polygon is one closed contour; an empty polygon passes no test.
bool test(std::span<const Point> polygon, Rect against, PathRegionMode mode,
          std::optional<PathFillRule> fillRule, Scalar outset);

// Whether the shape touches the rectangle: its stroke reaching the rectangle grown by the outset, or the
// filled interior holding a corner of the plain rectangle.
bool intersects(std::span<const PathContour> contours, Rect rect, std::optional<PathFillRule> fillRule,
                Scalar outset);

// Liang–Barsky clipping; touching a side or a corner counts.
bool segmentIntersectsRect(Point start, Point end, Rect rect);
} // namespace GeometryPathRegionTester

} // namespace vantiro
