// Draws the selection's presentation in the accent colour: frame outlines, traces of the drawn shapes,
// and the faint dashed frame of a focused group. Widths and dashes are in view points. Each operation
// answers how many items it drew.
#pragma once

#include "DrawEditor/Canvas/SelectionPresentation.hpp"
#include "DrawEditor/Handles/SelectionGroupFrameOutline.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"

#include <cairo.h>

#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace SelectionOverlayPainter {

// One closed 1-point path per outline whose view corners exist.
int paintOutlines(const std::vector<SelectionOutline>& outlines, const ViewportTransform& transform,
                  cairo_t* context);
// The view paths of each trace stroked together, 1 point wide.
int paintTraces(const std::vector<SelectionTrace>& traces, cairo_t* context);
// The frame at alpha 0.4, dashed 4 and 3; whether there was one.
bool paintFocusedGroupFrame(const std::optional<SelectionGroupFrameOutline>& frame, cairo_t* context);
// The outlines, then the traces.
int paint(const SelectionPresentation& presentation, const ViewportTransform& transform, cairo_t* context);
// Builds the presentation without label overrides and paints it.
int paint(const SceneSnapshot& snapshot, const std::optional<GesturePreview>& preview,
          const std::unordered_set<ElementID>& selection, const ViewportTransform& transform,
          cairo_t* context);

} // namespace SelectionOverlayPainter

} // namespace vantiro
