// Draws a finished text layout into a Cairo context in one colour. Positions are local to the layout's
// frame: the caller sets the context's transform so that the frame's top-left corner is the origin.
#pragma once

#include "DrawRendering/Scene/RenderColor.hpp"
#include "DrawRendering/Text/TextLayout.hpp"

#include <cairo.h>

namespace vantiro {

namespace TextLayoutDrawing {
// Draws nothing unless the layout was laid out and has lines; leaves the context's state as it was.
void draw(const TextLayout& layout, cairo_t* context, const RenderColor& color);
} // namespace TextLayoutDrawing

} // namespace vantiro
