/*
 * Draws a faint dashed line for each end of a stub that lies far enough from its anchor, running
 * from the terminal and stopping short of the anchor.
 */
#include "DrawEditor/Painters/ArrowBindingStubPainter.hpp"

#include "DrawRendering/Graphics/GraphicsContext.hpp"

#include <cmath>

namespace vantiro {

int ArrowBindingStubPainter::paint(const std::optional<ArrowBindingStub>& stub, cairo_t* context) {
    if (!stub)
        return 0;
    Graphics::GraphicsStateGuard guard(context);
    cairo_set_source_rgba(context, 0.0, 0.0, 0.0, 0.16);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
    int count = 0;
    for (const ArrowBindingStub::End& end : stub->ends) {
        const double dx = end.viewAnchor.x.value() - end.viewTerminal.x.value();
        const double dy = end.viewAnchor.y.value() - end.viewTerminal.y.value();
        const double distance = std::hypot(dx, dy);
        const double inset = end.drawsMarker ? 4.0 : 5.0;
        // Keeps the division below away from zero and leaves more than half a point of line: with
        // the inset of 4, a distance of 4.5 is skipped.
        if (!std::isfinite(distance) || !(distance > inset + 0.5))
            continue;
        // Steps back from the anchor along the line: terminal (0, 0), anchor (30, 40), distance 50
        // and inset 5 end it at (27, 36).
        const double endX = end.viewAnchor.x.value() - dx / distance * inset;
        const double endY = end.viewAnchor.y.value() - dy / distance * inset;
        static constexpr double dash[2] = {3.0, 3.0};
        cairo_set_line_width(context, 2.0);
        cairo_set_dash(context, dash, 2, 0.0);
        cairo_new_path(context);
        cairo_move_to(context, end.viewTerminal.x.value(), end.viewTerminal.y.value());
        cairo_line_to(context, endX, endY);
        cairo_stroke(context);
        cairo_set_dash(context, nullptr, 0, 0.0);
        ++count;
    }
    return count;
}

} // namespace vantiro
