// Where elements lie in the scene, and the shapes that drawing, hit testing and export share: the scene
// bounds of each kind, triangle vertices, the direction at each end of a line and the outline of each
// arrowhead. One set of numbers serves all of them, so the constants here fix what the user sees.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/Bounds/ArrowheadDirection.hpp"
#include "DrawModel/Element/Bounds/ElementBoundsError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Values/Arrowhead.hpp"

#include <array>
#include <expected>
#include <optional>
#include <span>

namespace vantiro {

namespace ElementBounds {

// The axis-aligned scene rectangle the element covers, without stroke or margin (callers add their own).
// Absent only for an unsupported element that carries no best-effort bounds.
std::expected<std::optional<Rect>, ElementBoundsError> bounds(const Element& element);

// Apex at the middle of the top edge, then bottom right, then bottom left, in frame coordinates.
std::expected<std::array<Point, 3>, ElementBoundsError> triangleVertices(Scalar width, Scalar height);

// Absent when the list is empty or every point lies on the tip.
std::optional<ArrowheadDirection> startArrowheadDirection(std::span<const Point> points);
std::optional<ArrowheadDirection> endArrowheadDirection(std::span<const Point> points);

// The outline in the line's local coordinates; absent when tip and from coincide. Filled and outlined
// variants of a kind share one geometry; filling is the renderer's choice.
std::expected<std::optional<GeometryPath>, ElementBoundsError>
arrowheadOutline(const Arrowhead& arrowhead, Point tip, Point from, Scalar strokeWidth);

// The smallest scene rectangle holding the local points mapped through the element transform of the frame
// and angle.
std::expected<Rect, ElementBoundsError> transformedBounds(std::span<const Point> localPoints, Rect frame,
                                                          Angle angle);

// The working forms behind the entries above, called directly by the bindable outlines, the paste planner's
// bounds and the renderer; each entry returns exactly what its working form returns.
std::expected<std::array<Point, 3>, ElementBoundsError> makeTriangleVertices(Scalar width, Scalar height);
std::optional<ArrowheadDirection> firstDistinctSegment(std::span<const Point> points);
std::optional<ArrowheadDirection> lastDistinctSegment(std::span<const Point> points);
std::expected<std::optional<GeometryPath>, ElementBoundsError>
makeArrowheadPoints(const Arrowhead& arrowhead, Point tip, Point from, Scalar strokeWidth);

// (0, 0), (width, 0), (width, height), (0, height).
std::array<Point, 4> localFrameCorners(Scalar width, Scalar height);
// Four cubic quarter arcs starting at the top, then closed; a point that would overflow becomes the centre.
GeometryPath circlePath(Point center, Scalar radius);
// The points' transformed bounds grown by the local box of each arrowhead, rotated with the element.
std::expected<Rect, ElementBoundsError> linearBounds(const LinearElement& linear,
                                                     const ElementGeometry& geometry, Scalar strokeWidth);

} // namespace ElementBounds

} // namespace vantiro
