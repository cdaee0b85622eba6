/*
 * Turns display offsets into caret positions and points back into offsets, using the shaped runs
 * held by the layout. Both directions go through offsetX, so a press lands on a boundary measured
 * just as its caret is drawn. Offsets count over the whole display text; within a line they are
 * made local by subtracting the start of its range. Vertical moves find a neighbouring line with
 * lineOf and search it by x, while moves by character and word need only the text. Nothing is
 * cached between calls.
 */
#include "DrawEditor/TextOverlay/TextOverlayCaretGeometry.hpp"

#include "Platform/Text/ShapedLine.hpp"
#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantiro {

namespace TextOverlayCaretGeometry {

namespace {

std::int64_t clampOffset(std::int64_t offset, std::int64_t length) {
    return std::clamp<std::int64_t>(offset, 0, length);
}

std::int64_t displayLength(const TextLayout& layout) {
    return static_cast<std::int64_t>(Unicode::utf16Length(layout.displayText));
}

// A line without a positive ascent falls back to the layout font's, so its caret still gets a
// height.
double lineTop(const TextLayout& layout, const TextLine& line) {
    const double ascent = line.ascent > 0 ? line.ascent : layout.font.ascent;
    return line.origin.y.value() - ascent;
}

double lineBottom(const TextLayout& layout, const TextLine& line) {
    const double descent = line.descent > 0 ? line.descent : layout.font.descent;
    return line.origin.y.value() + descent;
}

// Where the caret of an empty layout stands: at the aligned edge of the first line.
CaretPlace emptyCaret(const TextLayout& layout) {
    // With no line to read, the place comes from the frame and the font: a centred frame 120 wide
    // puts x at 60.
    const double width = layout.frame.size().width().value();
    double x = 0;
    if (layout.horizontalAlignment == ResolvedTextAlignment::center)
        x = width / 2;
    else if (layout.horizontalAlignment == ResolvedTextAlignment::right)
        x = width;
    const double baseline = layout.firstBaseline + layout.verticalShift;
    return {x, baseline - layout.font.ascent, baseline + layout.font.descent, 0};
}

bool isLeftToRight(const TextLine& line) {
    if (!line.shapedLine)
        return true;
    const auto runs = line.shapedLine->line.runs();
    return std::none_of(runs.begin(), runs.end(), [](const Text::ShapedRun& run) { return run.rightToLeft; });
}

// Shapes the run's first units again as a text of their own and takes that width. A whole run uses
// its stored width, and a run without a face counts as 0.
double prefixWidth(const std::u16string& units, const Text::ShapedRun& run, std::size_t length, double size) {
    if (length == 0 || !run.face)
        return 0;
    if (length >= run.length)
        return run.advanceWidth;
    return Text::ShapedLine::shape(std::u16string_view(units).substr(run.start, length),
                                   Text::Font(run.face, size))
        .advanceWidth();
}

// The x of a caret at a UTF-16 offset of the line's own text, from the line's left edge.
double offsetX(const TextLayout& layout, const TextLine& line, const std::u16string& units,
               std::size_t local) {
    // Offset 0 can be answered early only in left-to-right lines; in a right-to-left run the first
    // caret stands at the run's right edge.
    if (!line.shapedLine || (local == 0 && isLeftToRight(line)))
        return 0;
    const Text::ShapedLine& shaped = line.shapedLine->line;
    const double size = layout.font.pointSize;
    const auto runs = shaped.runs();
    double x = 0;
    const Text::ShapedRun* endingRun = nullptr;
    double endingX = 0;
    for (const Text::ShapedRun& run : runs) {
        // x is the left edge of the current run. In a right-to-left run the prefix is measured
        // back from the right edge: x 10, run width 40 and prefix 15 give 35.
        if (local >= run.start && local < run.start + run.length) {
            const double inside = prefixWidth(units, run, local - run.start, size);
            return x + (run.rightToLeft ? run.advanceWidth - inside : inside);
        }
        // Another run may start at the offset where this one ends, and that run wins by returning
        // above, even if it comes later in the loop. The ending run is used only when none starts
        // there, as at the end of a line.
        if (local == run.start + run.length) {
            endingRun = &run;
            endingX = x;
        }
        x += run.advanceWidth;
    }
    if (endingRun != nullptr)
        return endingX + (endingRun->rightToLeft ? 0 : endingRun->advanceWidth);
    return shaped.advanceWidth();
}

double caretX(const TextLayout& layout, const TextLine& line, std::int64_t displayOffset) {
    const std::u16string units = Unicode::toUtf16(line.content);
    // For a line starting at 6, offset 8 is local 2; offsets outside the line settle at its start
    // or end.
    const auto local = static_cast<std::size_t>(
        std::clamp<std::int64_t>(displayOffset - line.displayRange.location, 0, std::int64_t(units.size())));
    return line.origin.x.value() + offsetX(layout, line, units, local);
}

} // namespace

std::size_t lineOf(const TextLayout& layout, std::int64_t displayOffset) {
    // The first match wins, so an offset shared by one line's end and the next line's start
    // belongs to the upper line. An empty layout gives 0, which callers must not use as an index.
    for (std::size_t index = 0; index < layout.lines.size(); ++index)
        if (displayOffset <= layout.lines[index].displayRange.upperBound())
            return index;
    return layout.lines.empty() ? 0 : layout.lines.size() - 1;
}

CaretPlace caret(const TextLayout& layout, std::int64_t displayOffset) {
    if (layout.lines.empty())
        return emptyCaret(layout);
    const std::size_t index = lineOf(layout, displayOffset);
    const TextLine& line = layout.lines[index];
    return {caretX(layout, line, displayOffset), lineTop(layout, line), lineBottom(layout, line), index};
}

std::vector<SelectionBand> selectionBands(const TextLayout& layout, std::int64_t start, std::int64_t end) {
    std::vector<SelectionBand> bands;
    if (end <= start)
        return bands;
    for (const TextLine& line : layout.lines) {
        const TextRange range = line.displayRange;
        // The break after a line counts as selected when the selection runs on past it.
        const bool coversBreak = end > range.upperBound() && start <= range.upperBound();
        const std::int64_t from = std::max(start, range.location);
        const std::int64_t to = std::min(end, range.upperBound());
        if (from > to || (from == to && !coversBreak))
            continue;
        double a = caretX(layout, line, from);
        double b = caretX(layout, line, to);
        if (a > b)
            std::swap(a, b);
        if (coversBreak)
            b += layout.font.pointSize / 4;
        bands.push_back({a, b, lineTop(layout, line), lineBottom(layout, line)});
    }
    return bands;
}

std::int64_t offsetOnLine(const TextLayout& layout, std::size_t index, double x) {
    if (layout.lines.empty())
        return 0;
    const TextLine& line = layout.lines[std::min(index, layout.lines.size() - 1)];
    const std::u16string units = Unicode::toUtf16(line.content);
    const std::vector<std::size_t> boundaries = Text::characterBoundaries(units);
    const double localX = x - line.origin.x.value();
    const auto xAt = [&](std::size_t boundary) { return offsetX(layout, line, units, boundary); };
    std::size_t best = 0;
    if (isLeftToRight(line)) {
        // Carets advance with the offset: the nearest is found by halving.
        std::size_t low = 0;
        // Carets at 0, 10, 20 and 30 with x 17 narrow to 10 and 20, and 20 is nearer; at 15 the
        // lower offset wins. At least one boundary is needed, or size() - 1 would wrap.
        std::size_t high = boundaries.size() - 1;
        while (high - low > 1) {
            const std::size_t middle = (low + high) / 2;
            (xAt(boundaries[middle]) <= localX ? low : high) = middle;
        }
        best =
            std::abs(xAt(boundaries[low]) - localX) <= std::abs(xAt(boundaries[high]) - localX) ? low : high;
    } else {
        double bestDistance = std::numeric_limits<double>::infinity();
        // Caret positions need not rise with the offset here, so every boundary is measured; the
        // strict comparison keeps the earlier one on a tie.
        for (std::size_t position = 0; position < boundaries.size(); ++position) {
            const double distance = std::abs(xAt(boundaries[position]) - localX);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = position;
            }
        }
    }
    return line.displayRange.location + static_cast<std::int64_t>(boundaries[best]);
}

std::int64_t offsetAt(const TextLayout& layout, Point local) {
    if (layout.lines.empty())
        return 0;
    const double y = local.y.value();
    std::size_t index = layout.lines.size() - 1;
    // Only bottoms are compared: a press above the first line picks that line, and one in a gap
    // between two lines picks the lower.
    for (std::size_t candidate = 0; candidate + 1 < layout.lines.size(); ++candidate)
        if (y < lineBottom(layout, layout.lines[candidate])) {
            index = candidate;
            break;
        }
    return offsetOnLine(layout, index, local.x.value());
}

std::int64_t nextCharacter(const std::u16string& text, std::int64_t offset) {
    const auto length = static_cast<std::int64_t>(text.size());
    if (offset >= length)
        return length;
    // Stepping one unit first guarantees progress: from 0, a surrogate pair gives 1, inside the
    // character, and the search moves on to 2.
    return static_cast<std::int64_t>(Text::characterEndAtOrAfter(text, static_cast<std::size_t>(offset) + 1));
}

std::int64_t previousCharacter(const std::u16string& text, std::int64_t offset) {
    if (offset <= 0)
        return 0;
    const auto clamped = static_cast<std::size_t>(clampOffset(offset, std::int64_t(text.size())));
    return static_cast<std::int64_t>(Text::characterStartAtOrBefore(text, clamped - 1));
}

std::int64_t nextWord(const std::u16string& text, std::int64_t offset) {
    const auto at = static_cast<std::size_t>(clampOffset(offset, std::int64_t(text.size())));
    return static_cast<std::int64_t>(Text::nextWordEnd(text, at));
}

std::int64_t previousWord(const std::u16string& text, std::int64_t offset) {
    const auto at = static_cast<std::size_t>(clampOffset(offset, std::int64_t(text.size())));
    return static_cast<std::int64_t>(Text::previousWordStart(text, at));
}

std::int64_t lineStart(const TextLayout& layout, std::int64_t offset) {
    if (layout.lines.empty())
        return 0;
    return layout.lines[lineOf(layout, offset)].displayRange.location;
}

std::int64_t lineEnd(const TextLayout& layout, std::int64_t offset) {
    if (layout.lines.empty())
        return clampOffset(offset, displayLength(layout));
    return layout.lines[lineOf(layout, offset)].displayRange.upperBound();
}

// x is in the layout's geometry, not relative to a line, since offsetOnLine subtracts the target
// line's own origin.
std::int64_t lineAbove(const TextLayout& layout, std::int64_t offset, double x) {
    const std::size_t index = lineOf(layout, offset);
    if (layout.lines.empty() || index == 0)
        return 0;
    return offsetOnLine(layout, index - 1, x);
}

std::int64_t lineBelow(const TextLayout& layout, std::int64_t offset, double x) {
    const std::size_t index = lineOf(layout, offset);
    if (layout.lines.empty() || index + 1 >= layout.lines.size())
        return displayLength(layout);
    return offsetOnLine(layout, index + 1, x);
}

} // namespace TextOverlayCaretGeometry

} // namespace vantiro
