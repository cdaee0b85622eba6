// Turns text as stored into the text that is displayed: every tab becomes eight spaces and every line
// break (LF, CR LF or a lone CR) one line feed. It returns the map back to the stored text and the ranges
// of the logical lines between the breaks, which layout lays out one by one.
#pragma once

#include "DrawRendering/Text/TextRange.hpp"
#include "DrawRendering/Text/TextSourceMap.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

struct NormalizedText {
    std::string display;
    TextSourceMap map;
    // One per logical line, in order, each without its line feed; never empty.
    std::vector<TextRange> logicalLines;

    bool operator==(const NormalizedText&) const = default;
};

namespace TextNormalization {
NormalizedText normalize(std::string_view source);
// The same, also giving the display text in UTF-16, which layout shapes.
NormalizedText normalize(std::string_view source, std::u16string& displayUnits);
} // namespace TextNormalization

} // namespace vantiro

template <> struct std::hash<vantiro::NormalizedText> {
    std::size_t operator()(const vantiro::NormalizedText& text) const {
        std::size_t seed = std::hash<std::string>{}(text.display);
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::TextSourceMap>{}(text.map));
        for (const vantiro::TextRange& line : text.logicalLines)
            vantiro::GeometryHash::combine(seed, std::hash<vantiro::TextRange>{}(line));
        return seed;
    }
};
