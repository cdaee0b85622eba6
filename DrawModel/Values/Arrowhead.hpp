// The marker at one end of a line or arrow, as stored; any other text is kept verbatim. A missing
// arrowhead is the absence of a value, not a case.
#pragma once

#include "DrawModel/Values/OpenEnumeration.hpp"

#include <array>
#include <string_view>

namespace vantiro {

struct ArrowheadVocabulary {
    enum class Kind {
        arrow,
        bar,
        dot,
        triangle,
        triangleOutline,
        circle,
        circleOutline,
        diamond,
        diamondOutline,
        other
    };
    static constexpr std::array<std::string_view, 9> texts{
        "arrow",
        "bar",
        "dot",
        "triangle",
        "triangle_outline",
        "circle",
        "circle_outline",
        "diamond",
        "diamond_outline",
    };
};

using Arrowhead = OpenEnumeration<ArrowheadVocabulary>;

} // namespace vantiro
