// The pattern branches of the renderer's fill step: hachure, cross-hatch and zig-zag lines stroked inside
// the filled path, bounded so that one element cannot stall a repaint.
#pragma once

#include "DrawRendering/Renderer/CairoPrimitivePath.hpp"
#include "DrawRendering/Scene/RenderFill.hpp"

#include <cairo.h>

namespace vantiro {

namespace detail {

enum class CairoFillOutcome { drawn, invalidPattern, excessivePattern };

// Draws a non-solid pattern in `color`, or erases along its lines when `color` is null. The context's
// state and current path are the same on return.
CairoFillOutcome fillPattern(cairo_t* context, const CairoPrimitivePath& path,
                             const RenderFillPattern& pattern, double lineWidth, FillRule fillRule,
                             const RenderColor* color);

} // namespace detail

} // namespace vantiro
