// Draws the marquee: its rectangle in view points, filled faintly and outlined in the accent colour. Both
// region modes draw alike.
#pragma once

#include "DrawEditor/Marquee/MarqueeSelection.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Rect.hpp"

#include <cairo.h>

#include <optional>

namespace vantiro {

namespace MarqueeOverlayPainter {

// The scene rectangle's minimum and maximum corners mapped to view points; nothing on a non-finite step.
std::optional<Rect> viewRect(const Rect& sceneRect, const ViewportTransform& transform);
// Whether a rectangle was drawn: nothing without a marquee or when its view rectangle does not exist.
bool paint(const std::optional<MarqueeSelection>& marquee, const ViewportTransform& transform,
           cairo_t* context);
// The same for a bare scene rectangle.
bool paint(const std::optional<Rect>& sceneRect, const ViewportTransform& transform, cairo_t* context);

} // namespace MarqueeOverlayPainter

} // namespace vantiro
