// The type string written inside a placeholder box, as the placeholder label presentation places it:
// clipped to the box, in the outline's colour.
#pragma once

#include "DrawRendering/Scene/RenderPrimitive.hpp"

#include <cairo.h>

namespace vantiro {

namespace detail {

// Draws nothing for an empty label or a baseline that cannot be placed; leaves the context's state as it
// was.
void drawPlaceholderLabel(cairo_t* context, const RenderPlaceholderPrimitive& placeholder);

} // namespace detail

} // namespace vantiro
