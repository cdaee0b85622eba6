// The map between stored text and its normalised form: runs that tile both texts from start to end. A run
// of equal lengths maps unit for unit; a tab (one unit to eight spaces) or a CR LF pair (two units to one
// line feed) maps as a whole.
#pragma once

#include "DrawRendering/Text/TextRange.hpp"

#include <cstdint>
#include <vector>

namespace vantiro {

struct TextSourceRun {
    TextRange source;
    TextRange display;

    bool isIdentity() const { return source.length == display.length; }

    bool operator==(const TextSourceRun&) const = default;
};

struct TextSourceMap {
    std::vector<TextSourceRun> runs;

    // An offset inside a tab or a CR LF pair goes to the start of its normalised form; past the last
    // run, to the end of the normalised text.
    std::int64_t displayOffset(std::int64_t sourceOffset) const;
    // The same in the other direction.
    std::int64_t sourceOffset(std::int64_t displayOffset) const;

    bool operator==(const TextSourceMap&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::TextSourceRun> {
    std::size_t operator()(const vantiro::TextSourceRun& run) const {
        std::size_t seed = std::hash<vantiro::TextRange>{}(run.source);
        vantiro::ValueHash::combine(seed, std::hash<vantiro::TextRange>{}(run.display));
        return seed;
    }
};

template <> struct std::hash<vantiro::TextSourceMap> {
    std::size_t operator()(const vantiro::TextSourceMap& map) const {
        std::size_t seed = map.runs.size();
        for (const vantiro::TextSourceRun& run : map.runs)
            vantiro::ValueHash::combine(seed, std::hash<vantiro::TextSourceRun>{}(run));
        return seed;
    }
};
