// One element together with its position in the scene's element list: the unit of scene deltas, drafts
// and gesture previews. The position is signed so that a bad one can be reported rather than wrap; any
// position is accepted here, the element change refuses negative ones.
#pragma once

#include "DrawModel/Element/Element.hpp"

#include <cstdint>

namespace vantiro {

struct ElementState {
    Element element;
    std::int64_t position = 0;

    // Same position, and elements equal apart from their edit stamps (version, nonce, time).
    bool isEquivalent(const ElementState& other) const;

    bool operator==(const ElementState&) const = default;
};

} // namespace vantiro
