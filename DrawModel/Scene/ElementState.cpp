/*
 * Compares the two positions first and looks at the elements only if they match.
 */
#include "DrawModel/Scene/ElementState.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"

namespace vantiro {

bool ElementState::isEquivalent(const ElementState& other) const {
    return position == other.position && ElementEdits::isEquivalent(element, other.element);
}

} // namespace vantiro
