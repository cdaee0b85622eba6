/*
 * Turns a text request into placed lines. `layOut` checks the numbers, resolves the font,
 * normalises the text, splits it into display lines (wrapped to a width, or one for each logical
 * line), shapes them, builds the edit map, and then works out frame, baselines and ink. The
 * helpers hand on DisplayLine and later PlacedLine values, whose ranges must agree with the
 * display text to the unit. Later steps move data out of earlier ones, so their order matters. A
 * failure at any check answers a layout without lines.
 */
#include "DrawRendering/Text/TextLayoutEngine.hpp"

#include "DrawRendering/Text/TextNormalization.hpp"
#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Text/Typesetter.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <expected>
#include <string_view>

namespace vantiro {
namespace {

bool isFiniteAndPositive(double value) {
    return std::isfinite(value) && value > 0;
}

// One line on its way from splitting to shaping. `range` and `normalized` have the same length;
// `dropped` counts the units that follow `normalized` and are not displayed.
struct DisplayLine {
    TextRange range;     // in the display text
    std::u16string text; // a wrapped piece, trailing white space removed; empty for an unwrapped line
    TextRange normalized;
    std::int64_t dropped = 0;
    bool endsLogicalLine = true;
    std::optional<std::string> content; // the text in UTF-8 where already at hand
};

// `start` and `consumed` count units of the logical line. `consumed` includes the trailing white
// space that `text` lacks, so the difference between it and the text's length is what was dropped.
struct WrappedPiece {
    std::u16string text;
    std::int64_t start = 0;
    std::int64_t consumed = 0;
};

std::u16string_view logicalLineView(std::u16string_view normalized, TextRange line) {
    // `substr` throws when the start lies past the end, hence the `min`; a length that is too long
    // it cuts by itself. The view points into `normalized`, which has to outlive it.
    const auto start = std::min(static_cast<std::size_t>(line.location), normalized.size());
    return normalized.substr(start, static_cast<std::size_t>(line.length));
}

std::u16string logicalLineText(std::u16string_view normalized, TextRange line) {
    return std::u16string(logicalLineView(normalized, line));
}

// Unwrapped, the display lines are the logical lines: their UTF-8 text is the display's between its line
// feeds (the display is valid UTF-8, so that is what converting each line's units would give).
std::vector<DisplayLine> unwrappedLines(std::string_view display,
                                        const std::vector<TextRange>& logicalLines) {
    std::vector<DisplayLine> lines;
    lines.reserve(logicalLines.size());
    std::size_t start = 0;
    for (const TextRange& line : logicalLines) {
        // After the last line feed `find` answers `npos`, which the `min` turns into the end of
        // the text. For "ab", line feed, "cd" the lines end at 2 and 5.
        const std::size_t end = std::min(display.find('\n', start), display.size());
        // Without wrapping, display and normalised offsets are the same, so one range serves for
        // both. `text` stays empty because shaping reads the normalised units instead.
        lines.push_back(DisplayLine{line, std::u16string(), line, 0, true,
                                    std::string(display.substr(start, end - start))});
        start = std::min(end + 1, display.size());
    }
    return lines;
}

// Cuts a logical line where the typesetter suggests; every piece advances by at least one unit, so a
// character wider than the width still gets a line of its own.
std::vector<WrappedPiece> cutIntoPieces(std::u16string text, const Text::Font& font, double width) {
    const Text::Typesetter typesetter(std::move(text), font);
    // A view into the typesetter's own text, as `text` has been moved from; the pieces below copy
    // out of it.
    const std::u16string_view units = typesetter.text();
    std::vector<WrappedPiece> pieces;
    for (std::size_t start = 0; start < units.size();) {
        // A suggestion of 0 would leave `start` where it is and the loop would not end.
        const std::size_t step = std::max<std::size_t>(typesetter.suggestLineBreak(start, width), 1);
        const std::size_t end = std::min(units.size(), start + step);
        const std::u16string_view piece = units.substr(start, end - start);
        // White space is trimmed from the drawn text only. If "ab cd" breaks after 3 units, the
        // pieces are "ab" with start 0 and consumed 3, and "cd" with start 3 and consumed 2.
        pieces.push_back(
            WrappedPiece{std::u16string(piece.substr(0, Text::lengthWithoutTrailingWhiteSpace(piece))),
                         static_cast<std::int64_t>(start), static_cast<std::int64_t>(end - start)});
        start += step;
    }
    // Even an empty text gives one piece, so that a line is not lost.
    if (pieces.empty())
        pieces.push_back(WrappedPiece{});
    return pieces;
}

std::vector<DisplayLine> wrappedLines(std::u16string_view normalized,
                                      const std::vector<TextRange>& logicalLines, const Text::Font& font,
                                      double width) {
    std::vector<DisplayLine> lines;
    // The display offset at which the next line starts. It has to count exactly what
    // `wrappedDisplayText` writes, including the one line feed between lines.
    std::int64_t d = 0;
    for (const TextRange& logical : logicalLines) {
        std::u16string text = logicalLineText(normalized, logical);
        if (text.empty()) {
            lines.push_back(
                DisplayLine{TextRange{d, 0}, {}, TextRange{logical.location, 0}, 0, true, std::nullopt});
            // An empty line has no units of its own, but its line feed still takes one.
            d += 1;
            continue;
        }
        std::vector<WrappedPiece> pieces = cutIntoPieces(std::move(text), font, width);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Read before the text is moved out below. For the pieces "ab" (3 consumed) and "cd"
            // of one logical line at 0, the display ranges are {0,2} and {3,2}, and the first line
            // has 1 unit dropped.
            const auto length = static_cast<std::int64_t>(pieces[i].text.size());
            lines.push_back(DisplayLine{TextRange{d, length}, std::move(pieces[i].text),
                                        TextRange{logical.location + pieces[i].start, length},
                                        pieces[i].consumed - length, i + 1 == pieces.size(), std::nullopt});
            d += length + 1;
        }
    }
    return lines;
}

// A shaped line before its position is known. The ink values are relative to the line's left edge
// and baseline, with `inkAbove` and `inkBelow` both measured away from the baseline, so
// `placeLines` can add them to the origin.
struct PlacedLine {
    TextLine line;
    double inkMinX = 0;
    double inkWidth = 0;
    double inkAbove = 0;
    double inkBelow = 0;
};

// `units`: the line's text, a wrapped piece's own or the unwrapped line's stretch of the display.
PlacedLine shapeLine(DisplayLine& display, std::u16string_view units, const TextFontResolution& font) {
    PlacedLine placed;
    TextLine& line = placed.line;
    line.displayRange = display.range;
    // Moves the ready UTF-8 text out of `display`, which is why the lines are passed as mutable;
    // the edit map built afterwards does not read `content`.
    line.content = display.content ? std::move(*display.content) : Unicode::fromUtf16(units);
    // There is nothing to shape, so the line takes the font's own metrics and keeps no shaped
    // line, which also leaves it without ink bounds.
    if (units.empty()) {
        line.ascent = font.ascent;
        line.descent = font.descent;
        line.leading = font.leading;
        return placed;
    }
    auto box =
        std::make_shared<const ShapedLineBox>(ShapedLineBox{Text::ShapedLine::shape(units, font.font->font)});
    const Text::ShapedLine& shaped = box->line;
    line.advanceWidth = shaped.advanceWidth();
    line.ascent = shaped.metrics().ascent;
    line.descent = shaped.metrics().descent;
    line.leading = shaped.metrics().leading;
    // The shaped extent has y upward from the baseline, while the layout has y downward. With minY
    // -3 and maxY 9, the ink reaches 9 above and 3 below, 12 in height.
    if (const std::optional<Text::InkExtent>& ink = shaped.ink()) {
        placed.inkMinX = ink->minX;
        placed.inkWidth = ink->maxX - ink->minX;
        placed.inkAbove = ink->maxY;
        placed.inkBelow = -ink->minY;
    }
    // Runs count from the start of the line, so the line's own place is added to make their ranges
    // refer to the whole display text.
    for (const Text::ShapedRun& run : shaped.runs())
        line.runs.push_back(TextRun{TextRange{display.range.location + static_cast<std::int64_t>(run.start),
                                              static_cast<std::int64_t>(run.length)},
                                    run.face->postScriptName(), static_cast<std::int64_t>(run.glyphCount),
                                    run.advanceWidth});
    line.shapedLine = std::move(box);
    return placed;
}

std::vector<TextLayoutDiagnostic> diagnosticsOf(const TextLayoutRequest& request,
                                                const TextFontResolution& font,
                                                const std::vector<PlacedLine>& lines) {
    std::vector<TextLayoutDiagnostic> diagnostics = font.diagnostics;
    if (request.horizontalAlignment.kind() == TextAlign::Kind::other)
        diagnostics.push_back(TextLayoutDiagnostic::unknownHorizontalAlignment);
    if (request.verticalAlignment.kind() == VerticalAlign::Kind::other)
        diagnostics.push_back(TextLayoutDiagnostic::unknownVerticalAlignment);
    // A run whose face has another PostScript name than the resolved font was drawn by a fallback.
    // However many runs differ, the diagnostic is added once.
    const bool fellBack = std::ranges::any_of(lines, [&](const PlacedLine& placed) {
        return std::ranges::any_of(
            placed.line.runs, [&](const TextRun& run) { return run.postScriptName != font.postScriptName; });
    });
    if (fellBack)
        diagnostics.push_back(TextLayoutDiagnostic::fontCascadeFallbackUsed);
    return diagnostics;
}

// The wrapped lines' texts joined by line feeds, in UTF-8.
std::string wrappedDisplayText(const std::vector<DisplayLine>& lines) {
    std::u16string joined;
    for (const DisplayLine& line : lines) {
        // Compares addresses to find the first line, so that line feeds stand between lines and
        // none follows the last.
        if (&line != &lines.front())
            joined.push_back(u'\n');
        joined += line.text;
    }
    return Unicode::fromUtf16(joined);
}

// Each display line shaped: a wrapped piece from its own text, an unwrapped line from its stretch of the
// normalized text.
std::vector<PlacedLine> shapeLines(std::vector<DisplayLine>& displayLines, bool isWrapped,
                                   std::u16string_view normalizedUnits, const TextFontResolution& font) {
    std::vector<PlacedLine> placed;
    placed.reserve(displayLines.size());
    for (DisplayLine& line : displayLines) {
        const std::u16string_view units =
            isWrapped ? std::u16string_view(line.text) : logicalLineView(normalizedUnits, line.normalized);
        placed.push_back(shapeLine(line, units, font));
    }
    return placed;
}

TextEditMap editMapOf(const TextLayoutRequest& request, const std::string& displayText,
                      const TextSourceMap& sourceMap, const std::vector<DisplayLine>& displayLines) {
    std::vector<TextDisplayLineExtent> extents;
    extents.reserve(displayLines.size());
    // Reads only ranges, dropped counts and line ends, so it works after shaping has moved the
    // contents away.
    for (const DisplayLine& line : displayLines)
        extents.push_back(
            TextDisplayLineExtent{line.range, line.normalized, line.dropped, line.endsLogicalLine});
    return TextEditMap::build(request.source, displayText, sourceMap, TextEditMap::displaySegments(extents));
}

// Sets each line's origin (aligned in the frame's width, baselines one advance apart from the first line's
// shifted baseline) and ink bounds; answers the union of the ink bounds, or a failure when a derived value
// is not finite.
std::expected<std::optional<Rect>, TextLayoutFailure> placeLines(std::vector<PlacedLine>& placed,
                                                                 ResolvedTextAlignment horizontal,
                                                                 double frameWidth, double firstLineY,
                                                                 double lineAdvance) {
    std::optional<Rect> inkBounds;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        TextLine& line = placed[i].line;
        // A line wider than the frame gets a negative x when centred or right-aligned and sticks
        // out. In a frame 100 wide, a line of 60 starts at 20 centred and at 40 right-aligned.
        const double x = horizontal == ResolvedTextAlignment::center  ? (frameWidth - line.advanceWidth) * 0.5
                         : horizontal == ResolvedTextAlignment::right ? frameWidth - line.advanceWidth
                                                                      : 0.0;
        // Multiplied from the first line instead of added up line by line, so rounding errors do
        // not grow with the number of lines.
        const double y = firstLineY + lineAdvance * static_cast<double>(i);
        const std::optional<Point> origin = Point::make(x, y);
        if (!origin)
            return std::unexpected(TextLayoutFailure::nonFiniteDerivedLayout);
        line.origin = *origin;
        // Empty lines and lines without ink width, such as blanks, are skipped, so they do not
        // stretch the union.
        if (line.shapedLine && placed[i].inkWidth > 0) {
            line.inkBounds = Rect::make(x + placed[i].inkMinX, y - placed[i].inkAbove, placed[i].inkWidth,
                                        placed[i].inkAbove + placed[i].inkBelow);
            if (!line.inkBounds)
                return std::unexpected(TextLayoutFailure::nonFiniteDerivedLayout);
            // Where no union can be made, the bounds go on from this line's own rectangle.
            inkBounds =
                inkBounds ? inkBounds->unionWith(*line.inkBounds).value_or(*line.inkBounds) : line.inkBounds;
        }
    }
    return inkBounds;
}

// The layout of the request; `keepRequest` stores the request in the finished layout, last, so that a
// request handed over can be moved there.
template <class KeepRequest>
TextLayout layOut(const TextFontCatalog& catalog, const TextLayoutRequest& request, KeepRequest keepRequest) {
    // Used before the font is resolved from `catalog`; the font of the failed layout comes from
    // the shared catalog instead.
    auto failedBeforeFontWork = [&](TextLayoutFailure failure) {
        return TextLayout::failed(request, TextLayoutStatus::failed(failure),
                                  TextFontCatalog::shared()->resolve(request.fontFamily, request.fontSize));
    };
    // Typography is checked before the width, so a request with both wrong reports
    // `invalidTypography`.
    if (!isFiniteAndPositive(request.fontSize) || !isFiniteAndPositive(request.lineHeight))
        return failedBeforeFontWork(TextLayoutFailure::invalidTypography);
    const TextLayoutMode::Constrained* constrained = request.mode.constrainedMode();
    if (constrained && !isFiniteAndPositive(constrained->width))
        return failedBeforeFontWork(TextLayoutFailure::invalidFrame);

    TextFontResolution font = catalog.resolve(request.fontFamily, request.fontSize);
    // Holds `font` by reference and copies it at each call, so it may be used only until `font` is
    // moved into the layout below.
    auto failedWithFont = [&](TextLayoutFailure failure) {
        return TextLayout::failed(request, TextLayoutStatus::failed(failure), font);
    };

    // Shaping takes views into these units, so they live here for the whole call.
    std::u16string normalizedUnits;
    NormalizedText normalized = TextNormalization::normalize(request.source, normalizedUnits);
    std::vector<DisplayLine> displayLines =
        constrained
            ? wrappedLines(normalizedUnits, normalized.logicalLines, font.font->font, constrained->width)
            : unwrappedLines(normalized.display, normalized.logicalLines);

    // The normalised display can be moved from now, as `unwrappedLines` has copied its lines out
    // of it.
    std::string displayText = constrained ? wrappedDisplayText(displayLines) : std::move(normalized.display);
    std::vector<PlacedLine> placed = shapeLines(displayLines, constrained != nullptr, normalizedUnits, font);
    TextEditMap editMap = editMapOf(request, displayText, normalized.map, displayLines);

    TextLayout layout;
    layout.diagnostics = diagnosticsOf(request, font, placed);
    const double lineAdvance = request.fontSize * request.lineHeight;
    const auto count = static_cast<double>(placed.size());
    double measuredWidth = 0;
    for (const PlacedLine& line : placed)
        measuredWidth = std::max(measuredWidth, line.line.advanceWidth);
    const double measuredHeight = lineAdvance * count;

    std::optional<Rect> frame;
    // A stored frame is kept as it is, whatever the text measures. Otherwise the frame starts at
    // the origin, as wide as the constraint or the widest line, and as high as the lines.
    if (request.mode.isStoredFrame())
        frame = request.frame;
    else
        frame = Rect::make(0, 0, constrained ? constrained->width : measuredWidth, measuredHeight);
    // The measures are tested on their own because a stored frame does not depend on them and
    // would not show that they overflowed.
    if (!frame || !std::isfinite(measuredHeight) || !std::isfinite(measuredWidth))
        return failedWithFont(TextLayoutFailure::nonFiniteDerivedLayout);

    // The stored baseline is that of the last line, so the first is counted back from it. With an
    // advance of 25, three lines and a stored baseline of 68, the first is at 18. Without one, an
    // ascent of 19 gives 19 and 69.
    const bool honoursStoredBaseline =
        request.mode.isStoredFrame() && isFiniteAndPositive(request.storedBaseline);
    const double firstBaseline =
        honoursStoredBaseline ? request.storedBaseline - lineAdvance * (count - 1) : font.ascent;
    const double finalBaseline =
        honoursStoredBaseline ? request.storedBaseline : font.ascent + lineAdvance * (count - 1);

    const ResolvedTextAlignment horizontal = resolvedAlignment(request.horizontalAlignment);
    const ResolvedVerticalAlignment vertical = resolvedAlignment(request.verticalAlignment);
    // Negative when the text is higher than a stored frame, which then moves bottom and middle
    // text upward. With a frame height of 100 and text of 75, bottom shifts by 25 and middle by
    // 12.5.
    const double spare = frame->height().value() - measuredHeight;
    const double verticalShift = vertical == ResolvedVerticalAlignment::bottom   ? spare
                                 : vertical == ResolvedVerticalAlignment::middle ? spare * 0.5
                                                                                 : 0.0;
    if (!std::isfinite(verticalShift))
        return failedWithFont(TextLayoutFailure::nonFiniteDerivedLayout);

    // The shift goes into the lines' origins here, while the baselines stored in the layout stay
    // without it.
    const std::expected<std::optional<Rect>, TextLayoutFailure> inkBounds =
        placeLines(placed, horizontal, frame->width().value(), firstBaseline + verticalShift, lineAdvance);
    if (!inkBounds)
        return failedWithFont(inkBounds.error());

    layout.frame = *frame;
    layout.displayText = std::move(displayText);
    layout.sourceMap = std::move(normalized.map);
    layout.editMap = std::move(editMap);
    // From here on `failedWithFont` must not be called, since the font is gone.
    layout.font = std::move(font);
    layout.lines.reserve(placed.size());
    for (PlacedLine& line : placed)
        layout.lines.push_back(std::move(line.line));
    layout.lineAdvance = lineAdvance;
    layout.firstBaseline = firstBaseline;
    layout.finalBaseline = finalBaseline;
    layout.verticalShift = verticalShift;
    layout.measuredWidth = measuredWidth;
    layout.measuredHeight = measuredHeight;
    layout.horizontalAlignment = horizontal;
    layout.verticalAlignment = vertical;
    layout.anchor = TextAutosizeAnchor::from(request.horizontalAlignment, request.verticalAlignment);
    layout.inkBounds = *inkBounds;
    layout.status = TextLayoutStatus::laidOut();
    // Has to stay after the last read of `request`, which may be the very object that is moved
    // from here.
    keepRequest(layout);
    return layout;
}

} // namespace

// The catalog is shared with the caller and must not be null, as both `layout` overloads
// dereference it.
TextLayoutEngine::TextLayoutEngine(std::shared_ptr<const TextFontCatalog> catalog)
    : catalog_(std::move(catalog)) {}

TextLayout TextLayoutEngine::layout(const TextLayoutRequest& request) const {
    return layOut(*catalog_, request, [&request](TextLayout& made) { made.request = request; });
}

// A named rvalue reference is an lvalue, so `layOut` reads the request as const while the lambda
// holds it as mutable and can really move it. On failure the lambda does not run: the request is
// copied and the caller's object keeps its contents.
TextLayout TextLayoutEngine::layout(TextLayoutRequest&& request) const {
    return layOut(*catalog_, request, [&request](TextLayout& made) { made.request = std::move(request); });
}

} // namespace vantiro
