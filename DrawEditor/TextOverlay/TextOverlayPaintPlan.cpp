/*
 * Turns one surface into drawing data in a single pass, with TextOverlayCaretGeometry mapping
 * offsets to positions. Selection bands and the caret both need focus and exclude each other by
 * the selection's length, while marked text is underlined with or without focus.
 */
#include "DrawEditor/TextOverlay/TextOverlayPaintPlan.hpp"

#include <algorithm>

namespace vantiro {

namespace Caret = TextOverlayCaretGeometry;

TextOverlayPaintPlan TextOverlayPaintPlan::make(const TextOverlaySurface& surface, double zoom,
                                                TextOverlayFocus focus) {
    TextOverlayPaintPlan plan;
    const TextLayout& layout = surface.layout;
    const bool focused = focus == TextOverlayFocus::focused;
    const TextRange selected = surface.selection.range();
    if (selected.length > 0 && focused)
        plan.selectionBands = Caret::selectionBands(layout, selected.location, selected.upperBound());
    const RenderColor ink = surface.drawnColor();
    plan.glyphColor = ink;
    // At zoom 2 this is 0.5 scene units; the floor keeps a zoom of zero from dividing by zero.
    plan.hairline = 1 / std::max(zoom, 1e-6);
    if (surface.markedRange) {
        plan.markedColor = ink;
        // Faint ink still gets a visible underline: alpha 0.2 becomes 0.5, while 0.8 stays.
        plan.markedColor.alpha = std::max(ink.alpha, 0.5);
        for (const Caret::SelectionBand& band :
             Caret::selectionBands(layout, surface.markedRange->location, surface.markedRange->upperBound()))
            plan.markedUnderlines.push_back({band.minX, band.maxX, band.bottom});
    }
    if (focused && selected.length == 0) {
        const Caret::CaretPlace place = Caret::caret(layout, surface.selection.caret);
        plan.caret = Bar{place.x, place.top, plan.hairline, place.bottom - place.top};
        plan.caretColor = ink;
        // The caret is opaque even where the text's own colour is translucent.
        plan.caretColor.alpha = 1;
    }
    return plan;
}

} // namespace vantiro
