/*
 * Copies a finished layout into the editable surface and reads that surface back as plain
 * measurements. makeSurface starts with the caret at 0 and no composition; update refreshes the
 * same surface in place for a later layout. Both size the box by the same rule. While a
 * composition is marked, the surface's characters can differ from its layout's, and probe then
 * reports characters from the surface and lines from the layout.
 */
#include "DrawEditor/TextOverlay/TextOverlayAdapter.hpp"

#include "DrawRendering/Style/RenderStyleResolver.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

RenderColor TextOverlaySurface::drawnColor() const {
    const RenderColor base = textColor.value_or(RenderStyleResolver::fallbackStrokeColor);
    // A non-finite opacity draws fully transparent; it is tested first because clamp would let NaN
    // through. The base colour's own alpha is not used.
    const double alpha = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 0.0;
    return RenderColor::make(base.red, base.green, base.blue, alpha);
}

namespace TextOverlayAdapter {

namespace {

void applyBox(TextOverlaySurface& surface, const TextLayout& layout, double minimumWidth) {
    const double width = layout.frame.size().width().value();
    surface.width = width > minimumWidth ? width : minimumWidth;
    surface.height = layout.frame.size().height().value();
}

} // namespace

std::optional<TextOverlaySurface> makeSurface(const TextLayout& layout, double minimumWidth,
                                              std::optional<RenderColor> textColor, double opacity) {
    if (!layout.isLaidOut())
        return std::nullopt;
    TextOverlaySurface surface;
    surface.layout = layout;
    surface.text = Unicode::toUtf16(layout.displayText);
    surface.textColor = textColor;
    surface.opacity = opacity;
    applyBox(surface, layout, minimumWidth);
    return surface;
}

bool update(TextOverlaySurface& surface, const TextLayout& layout, double minimumWidth,
            std::optional<RenderColor> textColor, double opacity) {
    if (!layout.isLaidOut())
        return false;
    const TextOverlaySelection saved = surface.selection;
    // Replacing the characters during a composition would leave markedRange pointing at other
    // text.
    if (!surface.hasMarkedText()) {
        std::u16string display = Unicode::toUtf16(layout.displayText);
        if (display != surface.text)
            surface.text = std::move(display);
    }
    surface.layout = layout;
    surface.textColor = textColor;
    surface.opacity = opacity;
    applyBox(surface, layout, minimumWidth);
    // Clamped last, against the text now held: a caret at 9 moves to 5 when the new text has 5
    // units.
    surface.selection = clampedSelection(saved, static_cast<std::int64_t>(surface.text.size()));
    return true;
}

// The ends are clamped separately, so a backward selection never turns forward. The length must
// not be negative.
TextOverlaySelection clampedSelection(TextOverlaySelection selection, std::int64_t length) {
    return {std::clamp<std::int64_t>(selection.anchor, 0, length),
            std::clamp<std::int64_t>(selection.caret, 0, length)};
}

TextOverlayProbe probe(const TextOverlaySurface& surface) {
    TextOverlayProbe probe;
    probe.frame = Rect::make(0, 0, surface.width, surface.height).value_or(Rect{});
    probe.containerWidth = surface.width;
    probe.displayText = Unicode::fromUtf16(surface.text);
    const TextLayout& layout = surface.layout;
    probe.lineAdvance = layout.lines.empty() ? 0 : layout.lineAdvance;
    for (const TextLine& line : layout.lines) {
        // A line's origin is on its baseline, so its top is the baseline less the ascent: 20 and
        // 15 give 5.
        const double ascent = line.ascent > 0 ? line.ascent : layout.font.ascent;
        probe.lineOrigins.push_back(
            Point::make(line.origin.x.value(), line.origin.y.value() - ascent).value_or(line.origin));
        probe.lineAdvanceWidths.push_back(line.advanceWidth);
        probe.baselines.push_back(line.origin.y.value());
        for (const TextRun& run : line.runs)
            if (probe.fontRuns.empty() || probe.fontRuns.back() != run.postScriptName)
                probe.fontRuns.push_back(run.postScriptName);
    }
    probe.lineCount = static_cast<std::int64_t>(probe.lineOrigins.size());
    return probe;
}

} // namespace TextOverlayAdapter

} // namespace vantiro
