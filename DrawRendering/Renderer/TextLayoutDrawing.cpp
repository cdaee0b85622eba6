/*
 * Paints a layout line by line, with the one source colour set before the loop.
 */
#include "DrawRendering/Renderer/TextLayoutDrawing.hpp"

namespace vantiro {

namespace TextLayoutDrawing {

void draw(const TextLayout& layout, cairo_t* context, const RenderColor& color) {
    if (!layout.isLaidOut() || layout.lines.empty())
        return;
    cairo_save(context);
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
    // A line without a shaped line is passed over and the others still draw.
    for (const TextLine& line : layout.lines)
        if (line.shapedLine)
            line.shapedLine->line.draw(context, line.origin.x.value(), line.origin.y.value());
    cairo_restore(context);
}

} // namespace TextLayoutDrawing

} // namespace vantiro
