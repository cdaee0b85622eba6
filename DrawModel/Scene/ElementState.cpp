#include "DrawModel/EditorStore/ElementState.hpp"

#include "DrawModel/Element/Edits/ElementSuccessor.hpp"

namespace vantiro {

bool ElementState::isEquivalent(const ElementState& other) const {
    return position == other.position && ElementEdits::isEquivalent(element, other.element);
}

} // namespace vantiro
