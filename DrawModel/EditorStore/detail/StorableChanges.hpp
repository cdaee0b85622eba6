// The store's one rule for the range of coordinates a document holds: a transaction, a gesture's preview or
// its commit that would take a live element outside it (StorableRange) is refused as a whole, so that
// every edit path (moves, nudges, resizes, pastes, text that grows) keeps the drawing saveable.
#pragma once

#include "DrawModel/EditorStore/Delta/ElementChange.hpp"
#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/Scene.hpp"

#include <optional>
#include <vector>

namespace vantiro::detail::StorableChanges {

inline bool leaveTheRange(const std::vector<ElementChange>& changes) {
    for (const ElementChange& change : changes)
        if (change.after() && StorableRange::leaves(change.before() ? &change.before()->element : nullptr,
                                                    change.after()->element))
            return true;
    return false;
}

// The states of a preview against the committed scene they would replace.
inline bool leaveTheRange(const std::vector<ElementState>& states, const Scene& committed) {
    for (const ElementState& state : states) {
        if (StorableRange::holds(state.element))
            continue;
        const std::optional<Element> before = committed.element(state.element.id());
        if (StorableRange::leaves(before ? &*before : nullptr, state.element))
            return true;
    }
    return false;
}

} // namespace vantiro::detail::StorableChanges
