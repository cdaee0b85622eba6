// What the in-place text editor's view draws over the edited layout, in the layout's own geometry (scene
// units, the frame's top-left corner at the origin): the selection's bands while the editor has the
// keyboard, the glyphs, an input method's marked text underlined, and the caret while it has the keyboard
// and nothing is selected. Lines are one view point wide at every zoom. The view only paints the plan.
#pragma once

#include "DrawEditor/TextOverlay/TextOverlayAdapter.hpp"
#include "DrawEditor/TextOverlay/TextOverlayCaretGeometry.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"

#include <optional>
#include <vector>

namespace vantiro {

// Whether the editor's view holds the keyboard focus.
enum class TextOverlayFocus : std::uint8_t { unfocused, focused };

struct TextOverlayPaintPlan {
    // Filled in the platform's highlight colour at this alpha.
    static constexpr double selectionAlpha = 0.35;

    struct Line {
        double fromX = 0;
        double toX = 0;
        double y = 0;
    };
    struct Bar {
        double x = 0;
        double top = 0;
        double width = 0;
        double height = 0;
    };

    std::vector<TextOverlayCaretGeometry::SelectionBand> selectionBands;
    RenderColor glyphColor;
    std::vector<Line> markedUnderlines;
    RenderColor markedColor;
    // One view point in scene units: the underline's width.
    double hairline = 1;
    std::optional<Bar> caret;
    RenderColor caretColor;

    static TextOverlayPaintPlan make(const TextOverlaySurface& surface, double zoom, TextOverlayFocus focus);
};

} // namespace vantiro
