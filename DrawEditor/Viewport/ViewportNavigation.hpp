// The pure navigation steps: pan by a view-space delta, and zooms about an anchor in view coordinates that
// keep the anchor's scene point under it. Each answers the new viewport, or none when a step is not finite;
// callers keep their viewport then.
#pragma once

#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Vector.hpp"

#include <optional>

namespace vantiro {

namespace ViewportNavigation {
// The content follows the pointer: origin - delta / zoom, same zoom.
std::optional<Viewport> pan(const Viewport& viewport, Vector byViewDelta);
// The target is clamped into the zoom range; an unchanged zoom answers the current viewport.
std::optional<Viewport> zoom(const ViewportTransform& transform, double to, Point anchorInView);
std::optional<Viewport> zoomIn(const ViewportTransform& transform, Point anchorInView);
std::optional<Viewport> zoomOut(const ViewportTransform& transform, Point anchorInView);
std::optional<Viewport> actualSize(const ViewportTransform& transform, Point anchorInView);
// The factor must be finite and above 0.
std::optional<Viewport> magnify(const ViewportTransform& transform, double by, Point anchorInView);
} // namespace ViewportNavigation

} // namespace vantiro
