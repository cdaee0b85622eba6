// The text system behind the in-place text editor: the characters the overlay shows and edits, the
// canvas's own layout of them (the overlay draws exactly what the canvas draws: same faces, line pitch,
// baselines, alignment, colour and opacity), its box, its selection and an input method's marked text.
// The adapter makes and updates it from each new layout and reads it back as a probe in the layout's
// terms. Functions without state; main thread only.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"
#include "DrawRendering/Text/TextLayout.hpp"
#include "DrawRendering/Text/TextRange.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// The selection as the user made it: the end that stays and the end the caret is at (display UTF-16
// offsets).
struct TextOverlaySelection {
    std::int64_t anchor = 0;
    std::int64_t caret = 0;

    static TextOverlaySelection at(std::int64_t offset) { return {offset, offset}; }
    TextRange range() const {
        const std::int64_t start = std::min(anchor, caret);
        return {start, std::max(anchor, caret) - start};
    }
    bool isEmpty() const { return anchor == caret; }

    bool operator==(const TextOverlaySelection&) const = default;
};

struct TextOverlaySurface {
    // The layout the text is drawn from, its frame's top-left corner the box's.
    TextLayout layout;
    // The characters shown and edited; the layout's display text but while an input method composes.
    std::u16string text;
    // The box in scene units: at least the minimum width wide, the layout's height high.
    double width = 0;
    double height = 0;
    // None draws in the fallback text colour.
    std::optional<RenderColor> textColor;
    double opacity = 1;
    TextOverlaySelection selection;
    // The input method's composition in the text, underlined.
    std::optional<TextRange> markedRange;

    bool hasMarkedText() const { return markedRange.has_value(); }
    // The colour the glyphs are drawn in: the text colour with the opacity as its alpha.
    RenderColor drawnColor() const;
};

// The surface's lines read back in the layout's terms: frame, box, characters, the faces of its runs in
// text order (consecutive runs of one face once), and per line its top-left, advance width and baseline.
struct TextOverlayProbe {
    Rect frame;
    double containerWidth = 0;
    std::string displayText;
    std::vector<std::string> fontRuns;
    std::int64_t lineCount = 0;
    double lineAdvance = 0;
    std::vector<Point> lineOrigins;
    std::vector<double> lineAdvanceWidths;
    std::vector<double> baselines;

    bool operator==(const TextOverlayProbe&) const = default;
};

namespace TextOverlayAdapter {

// None unless the layout was laid out.
std::optional<TextOverlaySurface> makeSurface(const TextLayout& layout, double minimumWidth,
                                              std::optional<RenderColor> textColor, double opacity);
// Brings the surface to a new layout: its characters are replaced only when they differ and no
// composition runs; the selection is kept, clamped into the new text. False, touching nothing, unless
// the layout was laid out.
bool update(TextOverlaySurface& surface, const TextLayout& layout, double minimumWidth,
            std::optional<RenderColor> textColor, double opacity);
TextOverlaySelection clampedSelection(TextOverlaySelection selection, std::int64_t length);
TextOverlayProbe probe(const TextOverlaySurface& surface);

} // namespace TextOverlayAdapter

} // namespace vantiro
