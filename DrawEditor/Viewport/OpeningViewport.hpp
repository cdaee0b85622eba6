// Where a document's window opens: at the initial viewport when some of its content lies within the view
// there, else centred on the content, zoomed out only as far as showing all of it needs (never below the
// zoom range, never above actual size), so that a drawing far from the origin does not open onto an empty
// canvas. Pure functions over values.
#pragma once

#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <optional>
#include <vector>

namespace vantiro {

namespace OpeningViewport {

// View points kept free around fitted content on each side, where the view is large enough.
inline constexpr double margin = 24.0;

// The bounds of each live element that has them.
std::vector<Rect> contentBounds(const SceneSnapshot& snapshot);

// The viewport to open at over content with these bounds; the initial one when some of them meets its
// visible rectangle, or when there is no content or nothing finite to fit.
Viewport choose(const std::vector<Rect>& content, const CanvasMetrics& metrics);

// The viewport that centres the rectangle in the view at the largest zoom up to actual size that shows it
// whole (within the margin), clamped to the zoom range; none when a step is not finite.
std::optional<Viewport> fitting(const Rect& content, const CanvasMetrics& metrics);

} // namespace OpeningViewport

} // namespace vantiro
