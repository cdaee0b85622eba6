// Horizontal alignment of text lines, as stored: left, center, right, or any other text kept verbatim.
#pragma once

#include "DrawModel/Values/OpenEnumeration.hpp"

#include <array>
#include <string_view>

namespace vantiro {

struct TextAlignVocabulary {
    enum class Kind { left, center, right, other };
    static constexpr std::array<std::string_view, 3> texts{"left", "center", "right"};
};

using TextAlign = OpenEnumeration<TextAlignVocabulary>;

} // namespace vantiro
