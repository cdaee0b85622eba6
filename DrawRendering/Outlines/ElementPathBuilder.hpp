// The outline of every drawable shape as a geometry path in the element's local coordinates (origin at
// the frame's top-left corner, y down): closed rectangles, ellipses, diamonds and triangles, open
// polylines straight or smoothed. The same outlines serve drawing, bounds, hit tests and selection
// outlines. Exact figures: no jitter, whatever the element's seed or roughness.
#pragma once

#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"

#include <optional>
#include <span>

namespace vantiro {

namespace ElementPathBuilder {
// The factor that makes one cubic curve approximate a quarter circle.
inline constexpr double kappa = 0.5522847498307936;

// Each function gives no path when the figure cannot be made of finite numbers.

// Corners rounded by min(half the shorter side, radius), each one quadratic curve whose control point
// is the sharp corner; sharp when that is 0 or a side is.
std::optional<GeometryPath> rectangle(double width, double height, double cornerRadius);
// Four cubic curves clockwise on screen from the top centre.
std::optional<GeometryPath> ellipse(double width, double height);
// The edge midpoints' rhombus, each vertex cut back along both edges by min(half an edge, radius) and
// replaced by a quadratic curve with the vertex as control point.
std::optional<GeometryPath> diamond(double width, double height, double cornerRadius);
// Apex at the top centre, base along the bottom edge; never rounded.
std::optional<GeometryPath> triangle(double width, double height);
// Open; at least two points. Smoothed: a uniform Catmull-Rom spline through every point as cubic curves.
std::optional<GeometryPath> polyline(std::span<const Point> points, bool smooth);
std::optional<ElementTransform> transform(const ElementGeometry& geometry);
} // namespace ElementPathBuilder

} // namespace vantiro
