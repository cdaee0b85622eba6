// Cuts a line or arrow open around its label: removes from a polyline everything inside the label's
// padded box (a convex polygon in the line's local space) and gives back the pieces outside, in order.
// Pieces shorter than a hundredth of a unit are dropped.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"

#include <optional>
#include <span>
#include <vector>

namespace vantiro {

// The part of a segment a + t (b - a) inside a polygon: t from `enter` to `leave`, within [0, 1].
struct LinearLabelClip {
    double enter = 0;
    double leave = 1;

    bool operator==(const LinearLabelClip&) const = default;
};

namespace LinearLabelTrim {
inline constexpr double minimumPieceLength = 0.01;

// The frame grown by the padding on every side, its corners in Rect::corners order (top-left, top-right,
// bottom-right, bottom-left in y-down space) each mapped through the transform.
std::optional<std::vector<Point>> labelPolygon(Rect frame, const AffineTransform2D& transform,
                                               double padding);
// Parametric clip against a convex polygon in that corner order; an empty polygon holds the whole segment.
// Absent when the segment misses the polygon or only touches it.
std::optional<LinearLabelClip> clip(Point from, Point to, std::span<const Point> polygon);
// The stretches of the polyline outside the polygon. No pieces for fewer than two points or a polyline
// wholly inside; the whole polyline for a polygon of fewer than three points.
std::vector<std::vector<Point>> trim(std::span<const Point> polyline, std::span<const Point> around);
// The stretches of a drawn path outside the polygon, each a path of its own that follows the original
// exactly (curves are split, never redrawn through fewer points), so a smoothed line keeps its shape on
// both sides of its label. The path is one open sub-path of lines and curves, as a polyline outline is.
// No pieces for a path wholly inside; the whole path for a polygon of fewer than three points.
std::vector<GeometryPath> trimPath(const GeometryPath& path, std::span<const Point> around);
// The sum of the segment lengths.
double length(std::span<const Point> polyline);
} // namespace LinearLabelTrim

} // namespace vantiro
