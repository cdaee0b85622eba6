/*
 * Strokes all the outlines of a hinted target, then marks the anchor with a filled dot or a ring,
 * in the accent colour throughout.
 */
#include "DrawEditor/Painters/ArrowBindingHintPainter.hpp"

#include "DrawEditor/Painters/OverlayDrawing.hpp"
#include "DrawEditor/Painters/SelectionAccentColor.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Renderer/CairoPath.hpp"

namespace vantiro {

int ArrowBindingHintPainter::paint(const std::optional<ArrowBindingHint>& hint, cairo_t* context) {
    if (!hint)
        return 0;
    Graphics::GraphicsStateGuard guard(context);
    const RenderColor accent = SelectionAccentColor::color(1.0);
    SelectionAccentColor::setSource(context, accent);
    cairo_set_line_width(context, 2.0);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
    // Clears a dash pattern that may still be set on the context, which would otherwise break up
    // the outlines and the ring.
    cairo_set_dash(context, nullptr, 0, 0.0);
    int count = 0;
    if (!hint->viewPaths.empty()) {
        // The outlines gather in one path and take one stroke, so they count once however many
        // there are.
        cairo_new_path(context);
        for (const GeometryPath& path : hint->viewPaths)
            CairoPath::makePath(path).append(context);
        cairo_stroke(context);
        ++count;
    }
    const double x = hint->viewAnchor.x.value();
    const double y = hint->viewAnchor.y.value();
    if (hint->isPrecise) {
        // The helper takes a corner, not a centre: an anchor at (100, 50) puts the dot's corner at
        // (96.5, 46.5).
        OverlayDrawing::addEllipse(context, x - dotDiameter / 2, y - dotDiameter / 2, dotDiameter,
                                   dotDiameter);
        cairo_fill(context);
    } else {
        cairo_set_line_width(context, 1.5);
        OverlayDrawing::addEllipse(context, x - ringDiameter / 2, y - ringDiameter / 2, ringDiameter,
                                   ringDiameter);
        cairo_stroke(context);
    }
    return count + 1;
}

} // namespace vantiro
