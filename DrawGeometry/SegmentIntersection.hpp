// Where a segment crosses a shape's outline: arrow ends find the edge of the shape they bind to this way.
// Results run from the segment's start to its end; degenerate input or an overflow gives an empty list.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"

#include <span>
#include <vector>

namespace vantiro {

namespace SegmentIntersection {
// The polygon is closed implicitly. A crossing through a vertex is found once: each edge owns its start
// vertex but not its end.
std::vector<Point> polygonIntersections(Point from, Point to, std::span<const Point> polygon);
// The ellipse inscribed in the rectangle; a tangent segment touches it once.
std::vector<Point> ellipseIntersections(Point from, Point to, Rect ellipseIn);
} // namespace SegmentIntersection

} // namespace vantiro
