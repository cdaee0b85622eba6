// One line of text shaped in a font: its glyphs placed from the left edge on the baseline, its runs (one
// face and direction each, in drawing order), its typographic size and the rectangle its glyphs' ink
// covers. Immutable once made; may be measured and drawn from any thread.
#pragma once

#include "Platform/Text/Font.hpp"
#include "Platform/Text/LargePageAllocator.hpp"

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vantiro {

namespace Text {

struct ShapedRun {
    std::shared_ptr<const FontFace> face; // the face that drew the run: the font's own or a fallback
    std::size_t start = 0;                // UTF-16 offset in the line
    std::size_t length = 0;
    std::size_t glyphCount = 0;
    double advanceWidth = 0;
    bool rightToLeft = false;
};

// The ink about the line's left edge and baseline, y upward.
struct InkExtent {
    double minX = 0;
    double maxX = 0;
    double maxY = 0; // top of the highest glyph above the baseline
    double minY = 0; // bottom of the lowest glyph; negative below the baseline
};

class ShapedLine {
public:
    static ShapedLine shape(std::u16string_view text, const Font& font);

    double advanceWidth() const { return advanceWidth_; }
    // The largest of the faces used (the font's own for an empty line).
    const FontMetrics& metrics() const { return metrics_; }
    // Absent when no glyph leaves ink, as for a line of spaces.
    const std::optional<InkExtent>& ink() const { return ink_; }
    std::span<const ShapedRun> runs() const { return runs_; }

    // Draws the glyphs with the context's current source, the line's left edge at x and its baseline at
    // y, in the context's user space (y downward). Leaves the context's state as it found it.
    void draw(cairo_t* context, double x, double y) const;

private:
    struct DrawnRun {
        std::size_t firstGlyph = 0;
        std::size_t glyphCount = 0;
    };
    // A glyph drawn above or below the baseline; most are drawn on it.
    struct RaisedGlyph {
        std::size_t index = 0;
        double y = 0; // above the baseline
    };

    double advanceWidth_ = 0;
    FontMetrics metrics_;
    double size_ = 0;
    std::optional<InkExtent> ink_;
    std::vector<ShapedRun> runs_;
    std::vector<DrawnRun> drawnRuns_;
    // The glyphs in drawing order, kept as lean as a line of millions of them needs: their identifiers and
    // x from the line's left edge side by side, and the few that sit off the baseline apart, in order.
    std::vector<std::uint32_t, LargePageAllocator<std::uint32_t>> glyphIDs_;
    std::vector<double, LargePageAllocator<double>> glyphXs_;
    std::vector<RaisedGlyph> raisedGlyphs_;
};

} // namespace Text

} // namespace vantiro
