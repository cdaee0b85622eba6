// What text layout answers: the display text and its lines, each placed on its baseline with its
// metrics, ink rectangle and runs (each naming the face that drew it), the resolved font, the maps back
// to the stored text, and a status. A layout is always made; one that could not be laid out says why in
// its status and has no lines. Geometry is local to the layout's frame: origin at its top-left corner,
// y downward, in scene units.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Fonts/TextFontResolution.hpp"
#include "DrawRendering/Fonts/TextLayoutDiagnostic.hpp"
#include "DrawRendering/Text/TextEditMap.hpp"
#include "DrawRendering/Text/TextLayoutRequest.hpp"
#include "DrawRendering/Text/TextRange.hpp"
#include "DrawRendering/Text/TextSourceMap.hpp"
#include "Platform/Text/ShapedLine.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// One stretch of a line drawn in one face.
struct TextRun {
    TextRange displayRange;     // in the layout's display text
    std::string postScriptName; // of the face actually used
    std::int64_t glyphCount = 0;
    double advanceWidth = 0;

    bool operator==(const TextRun&) const = default;
};

// The shaped platform line that drawing reads; copies of a layout share it.
struct ShapedLineBox {
    Text::ShapedLine line;
};

struct TextLine {
    TextRange displayRange; // the line break after it not included
    std::string content;
    Point origin; // x: left edge after alignment; y: the baseline
    double advanceWidth = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    std::optional<Rect> inkBounds; // absent for an empty line and a line without ink
    std::vector<TextRun> runs;
    std::shared_ptr<const ShapedLineBox> shapedLine; // absent for an empty line

    // Every field but the shaped line.
    bool operator==(const TextLine& other) const {
        return displayRange == other.displayRange && content == other.content && origin == other.origin &&
               advanceWidth == other.advanceWidth && ascent == other.ascent && descent == other.descent &&
               leading == other.leading && inkBounds == other.inkBounds && runs == other.runs;
    }
};

enum class TextLayoutFailure {
    invalidTypography,      // the font size or line height is not finite and positive
    invalidFrame,           // a constrained width that is not finite and positive
    unusableShapingResult,  // the text system could not shape a display line
    nonFiniteDerivedLayout, // a derived frame, position, ink rectangle, size or shift is not finite
};

class TextLayoutStatus {
public:
    static TextLayoutStatus laidOut() { return TextLayoutStatus(); }
    static TextLayoutStatus failed(TextLayoutFailure failure) { return TextLayoutStatus(failure); }

    bool isLaidOut() const { return !failure_; }
    const std::optional<TextLayoutFailure>& failure() const { return failure_; }

    bool operator==(const TextLayoutStatus&) const = default;

private:
    TextLayoutStatus() = default;
    explicit TextLayoutStatus(TextLayoutFailure failure) : failure_(failure) {}

    std::optional<TextLayoutFailure> failure_;
};

struct TextLayout {
    TextLayoutRequest request;
    Rect frame;
    std::string displayText;
    TextSourceMap sourceMap;
    TextEditMap editMap;
    TextFontResolution font;
    std::vector<TextLine> lines;
    double lineAdvance = 0;   // font size times line height
    double firstBaseline = 0; // before the vertical shift
    double finalBaseline = 0; // before the vertical shift
    double verticalShift = 0; // added to every baseline by vertical alignment
    double measuredWidth = 0;
    double measuredHeight = 0;
    ResolvedTextAlignment horizontalAlignment = ResolvedTextAlignment::left;
    ResolvedVerticalAlignment verticalAlignment = ResolvedVerticalAlignment::top;
    TextAutosizeAnchor anchor;
    std::optional<Rect> inkBounds;
    std::vector<TextLayoutDiagnostic> diagnostics;
    TextLayoutStatus status = TextLayoutStatus::laidOut();

    bool isLaidOut() const { return status.isLaidOut(); }

    // The layout of a request that could not be laid out: the request's frame, no text, lines or ink,
    // zero metrics, the resolved alignments and anchor, the given diagnostics. Without a font resolution
    // the shared catalog resolves the request's family and size.
    static TextLayout failed(const TextLayoutRequest& request, TextLayoutStatus status,
                             std::optional<TextFontResolution> font = std::nullopt,
                             std::vector<TextLayoutDiagnostic> diagnostics = {});

    bool operator==(const TextLayout&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::TextRun> {
    std::size_t operator()(const vantiro::TextRun& run) const {
        std::size_t seed = std::hash<vantiro::TextRange>{}(run.displayRange);
        vantiro::GeometryHash::combine(seed, std::hash<std::string>{}(run.postScriptName));
        vantiro::GeometryHash::combine(seed, std::hash<std::int64_t>{}(run.glyphCount));
        vantiro::GeometryHash::combine(seed, vantiro::GeometryHash::ofNumber(run.advanceWidth));
        return seed;
    }
};

template <> struct std::hash<vantiro::TextLine> {
    std::size_t operator()(const vantiro::TextLine& line) const {
        std::size_t seed = std::hash<vantiro::TextRange>{}(line.displayRange);
        vantiro::GeometryHash::combine(seed, std::hash<std::string>{}(line.content));
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::Point>{}(line.origin));
        vantiro::GeometryHash::combine(seed, vantiro::GeometryHash::ofNumber(line.advanceWidth));
        for (const vantiro::TextRun& run : line.runs)
            vantiro::GeometryHash::combine(seed, std::hash<vantiro::TextRun>{}(run));
        return seed;
    }
};

template <> struct std::hash<vantiro::TextLayout> {
    std::size_t operator()(const vantiro::TextLayout& layout) const;
};
