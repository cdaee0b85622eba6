// Vertical placement of a label in its container, as stored: top, middle, bottom, or any other text
// kept verbatim.
#pragma once

#include "DrawModel/Values/OpenEnumeration.hpp"

#include <array>
#include <string_view>

namespace vantiro {

struct VerticalAlignVocabulary {
    enum class Kind { top, middle, bottom, other };
    static constexpr std::array<std::string_view, 3> texts{"top", "middle", "bottom"};
};

using VerticalAlign = OpenEnumeration<VerticalAlignVocabulary>;

} // namespace vantiro
