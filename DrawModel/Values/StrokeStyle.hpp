// How an outline is drawn, as stored: solid, dashed, dotted, or any other text kept verbatim.
#pragma once

#include "DrawModel/Values/OpenEnumeration.hpp"

#include <array>
#include <string_view>

namespace vantiro {

struct StrokeStyleVocabulary {
    enum class Kind { solid, dashed, dotted, other };
    static constexpr std::array<std::string_view, 3> texts{"solid", "dashed", "dotted"};
};

using StrokeStyle = OpenEnumeration<StrokeStyleVocabulary>;

} // namespace vantiro
