// Where the overlay's caret and selection stand in a text layout and where a press lands in it: caret
// places in the layout's own geometry (its frame's top-left corner at the origin, y downward, scene
// units), display offsets in UTF-16 units always on character (grapheme cluster) boundaries, and the
// caret's moves by character, word and line. Reads the same shaped lines the canvas draws.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawRendering/Text/TextLayout.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace vantiro {

namespace TextOverlayCaretGeometry {

// The caret at a display offset: its x, and the top and bottom of its line.
struct CaretPlace {
    double x = 0;
    double top = 0;
    double bottom = 0;
    std::size_t line = 0;
};

// A stretch of one line a selection covers, in the layout's geometry.
struct SelectionBand {
    double minX = 0;
    double maxX = 0;
    double top = 0;
    double bottom = 0;
};

// The line holding the offset: the one whose range contains it, its end included.
std::size_t lineOf(const TextLayout& layout, std::int64_t displayOffset);
CaretPlace caret(const TextLayout& layout, std::int64_t displayOffset);
std::vector<SelectionBand> selectionBands(const TextLayout& layout, std::int64_t start, std::int64_t end);
// The character boundary nearest to a point of the layout's geometry.
std::int64_t offsetAt(const TextLayout& layout, Point local);
// The boundary nearest to an x on a given line.
std::int64_t offsetOnLine(const TextLayout& layout, std::size_t line, double x);

// The next and previous character boundary of the display text.
std::int64_t nextCharacter(const std::u16string& text, std::int64_t offset);
std::int64_t previousCharacter(const std::u16string& text, std::int64_t offset);
// The end of the next word, the start of the previous one.
std::int64_t nextWord(const std::u16string& text, std::int64_t offset);
std::int64_t previousWord(const std::u16string& text, std::int64_t offset);
// The start and end of the offset's line.
std::int64_t lineStart(const TextLayout& layout, std::int64_t offset);
std::int64_t lineEnd(const TextLayout& layout, std::int64_t offset);
// The offset on the line above (below) nearest to the x; the text's start (end) past the first (last)
// line.
std::int64_t lineAbove(const TextLayout& layout, std::int64_t offset, double x);
std::int64_t lineBelow(const TextLayout& layout, std::int64_t offset, double x);

} // namespace TextOverlayCaretGeometry

} // namespace vantiro
