/*
 * Walks the committed scene for an element not marked deleted; an empty scene gives false.
 */
#include "DrawEditor/Commands/EditorCommandContext.hpp"

namespace vantiro {

bool EditorCommandContext::hasVisibleElements() const {
    for (const Element& element : store.snapshot().elements)
        if (!element.common().isDeleted)
            return true;
    return false;
}

} // namespace vantiro
