// Carries carets and selections between a text as stored and the same text as displayed (tabs as spaces,
// breaks normalised, long lines wrapped at inserted breaks), so that the editor shows the caret where the
// user expects it and applies an edit of the display to the right characters of the stored text.
// Offsets are UTF-16 units and are snapped to character (extended grapheme cluster) boundaries.
#pragma once

#include "DrawRendering/Text/TextRange.hpp"
#include "DrawRendering/Text/TextSourceMap.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

// Where an offset on a boundary mapping to two display places lands: `upstream` at the end of the text
// before it, `downstream` at the start of the text after it.
enum class TextOffsetAffinity { upstream, downstream };

// `authored`: a line break in the stored text; `materialized`: one the layout inserted at a wrap point.
enum class TextDisplayBreakKind { authored, materialized };

struct TextDisplaySegment {
    TextRange normalized; // in the normalised text
    TextRange display;
    std::optional<TextDisplayBreakKind> breakKind; // absent for text

    bool operator==(const TextDisplaySegment&) const = default;
};

struct TextEditSpan {
    TextRange source;
    TextRange display;
    std::optional<TextDisplayBreakKind> breakKind; // absent for text

    bool operator==(const TextEditSpan&) const = default;
};

// One displayed line as layout made it, the input of the display segments.
struct TextDisplayLineExtent {
    TextRange display;
    TextRange normalized;
    std::int64_t dropped = 0; // trailing white space removed at its end
    bool endsLogicalLine = true;
};

class TextEditMap {
public:
    TextEditMap() = default; // the empty map: no spans, both texts empty
    TextEditMap(std::vector<TextEditSpan> spans, std::string source, std::string display);
    // The map of a layout, from the normalisation runs and the display segments.
    static TextEditMap build(std::string source, std::string display, const TextSourceMap& sourceMap,
                             const std::vector<TextDisplaySegment>& segments);
    static TextEditMap empty() { return TextEditMap(); }

    // The segments of a layout's display lines: text, a break after every line but the last, and the
    // white space dropped at the very end.
    static std::vector<TextDisplaySegment> displaySegments(const std::vector<TextDisplayLineExtent>& lines);

    const std::vector<TextEditSpan>& spans() const { return spans_; }
    const std::string& source() const { return source_; }
    const std::string& display() const { return display_; }
    std::int64_t sourceLength() const { return sourceLength_; }
    std::int64_t displayLength() const { return displayLength_; }

    // None of these fails: offsets out of range are clamped.
    std::int64_t displayOffset(std::int64_t sourceOffset, TextOffsetAffinity affinity) const;
    std::int64_t sourceOffset(std::int64_t displayOffset, TextOffsetAffinity affinity) const;
    TextRange sourceRange(TextRange displayRange) const;
    TextRange displayRange(TextRange sourceRange) const;
    std::optional<TextDisplayBreakKind> breakKind(std::int64_t displayOffset) const;

    bool operator==(const TextEditMap&) const = default;

private:
    std::vector<TextEditSpan> spans_;
    std::string source_;
    std::string display_;
    std::int64_t sourceLength_ = 0;
    std::int64_t displayLength_ = 0;
};

} // namespace vantiro

template <> struct std::hash<vantiro::TextDisplaySegment> {
    std::size_t operator()(const vantiro::TextDisplaySegment& segment) const {
        std::size_t seed = std::hash<vantiro::TextRange>{}(segment.normalized);
        vantiro::ValueHash::combine(seed, std::hash<vantiro::TextRange>{}(segment.display));
        vantiro::ValueHash::combine(seed,
                                    segment.breakKind ? static_cast<std::size_t>(*segment.breakKind) + 1 : 0);
        return seed;
    }
};

template <> struct std::hash<vantiro::TextEditSpan> {
    std::size_t operator()(const vantiro::TextEditSpan& span) const {
        std::size_t seed = std::hash<vantiro::TextRange>{}(span.source);
        vantiro::ValueHash::combine(seed, std::hash<vantiro::TextRange>{}(span.display));
        vantiro::ValueHash::combine(seed, span.breakKind ? static_cast<std::size_t>(*span.breakKind) + 1 : 0);
        return seed;
    }
};

template <> struct std::hash<vantiro::TextEditMap> {
    std::size_t operator()(const vantiro::TextEditMap& map) const {
        std::size_t seed = std::hash<std::string>{}(map.source());
        vantiro::ValueHash::combine(seed, std::hash<std::string>{}(map.display()));
        for (const vantiro::TextEditSpan& span : map.spans())
            vantiro::ValueHash::combine(seed, std::hash<vantiro::TextEditSpan>{}(span));
        return seed;
    }
};
