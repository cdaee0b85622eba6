// How a shape's interior is filled, as stored: hachure lines, cross-hatch, solid, zigzag, or any other
// text kept verbatim.
#pragma once

#include "DrawModel/Values/OpenEnumeration.hpp"

#include <array>
#include <string_view>

namespace vantiro {

struct FillStyleVocabulary {
    enum class Kind { hachure, crossHatch, solid, zigzag, other };
    static constexpr std::array<std::string_view, 4> texts{"hachure", "cross-hatch", "solid", "zigzag"};
};

using FillStyle = OpenEnumeration<FillStyleVocabulary>;

} // namespace vantiro
