// The scene-space extent of what render primitives paint: an element's visual bounds (stored on the
// element when it is built; the renderer and the cache clip and cull with them) and the content bounds
// of a whole render scene (the export scope). Strokes count by half their width; fill patterns, dashes
// and caps do not enlarge anything. Anything that cannot be computed finitely gives no bounds.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Queries/PathControlExtremes.hpp"
#include "DrawRendering/Scene/RenderPrimitive.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"

#include <optional>
#include <span>

namespace vantiro {

namespace RenderBounds {
// The box of every primitive; absent for no primitives or when one primitive has none.
std::optional<Rect> visualBounds(std::span<const RenderPrimitive> primitives,
                                 const AffineTransform2D& transform);
// The same box, given the extremes of some path primitives' control points (one entry per primitive,
// absent where not known): equal to the box above, only cheaper for an unrotated element.
std::optional<Rect> visualBounds(std::span<const RenderPrimitive> primitives,
                                 const AffineTransform2D& transform,
                                 std::span<const std::optional<PathControlExtremes>> knownExtremes);
// The union of the elements' visual bounds, skipping elements without them.
std::optional<Rect> contentBounds(const RenderScene& scene);
// A path's mapped control points grown by half its stroke width (absent for a negative width); text's
// mapped frame with its ink; a placeholder's mapped frame grown by half its outline width.
std::optional<Rect> primitiveBounds(const RenderPrimitive& primitive, const AffineTransform2D& transform);
// The box of the four mapped corners.
std::optional<Rect> transformedBounds(Rect rect, const AffineTransform2D& transform);
} // namespace RenderBounds

} // namespace vantiro
