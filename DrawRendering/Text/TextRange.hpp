// A stretch of text counted in UTF-16 code units, the unit in which text layout, its source maps and
// the editor's carets measure text.
#pragma once

#include "DrawModel/Values/ValueHash.hpp"

#include <cstdint>
#include <functional>

namespace vantiro {

struct TextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;

    std::int64_t upperBound() const { return location + length; }

    bool operator==(const TextRange&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::TextRange> {
    std::size_t operator()(const vantiro::TextRange& range) const {
        std::size_t seed = std::hash<std::int64_t>{}(range.location);
        vantiro::ValueHash::combine(seed, std::hash<std::int64_t>{}(range.length));
        return seed;
    }
};
