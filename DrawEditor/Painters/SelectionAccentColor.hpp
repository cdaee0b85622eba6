// The colour of the selection overlays: the application palette's highlight when a GUI application
// exists, else the sRGB blue (0, 0.478, 1). Every overlay painter but the binding stub's and the draft's
// draws with it.
#pragma once

#include "DrawRendering/Scene/RenderColor.hpp"

#include <cairo.h>

namespace vantiro {

namespace SelectionAccentColor {

inline constexpr RenderColor fallback{0.0, 0.478, 1.0, 1.0};

// The accent with the given alpha (brought into 0 to 1).
RenderColor color(double alpha);
void setSource(cairo_t* context, const RenderColor& color);

} // namespace SelectionAccentColor

} // namespace vantiro
