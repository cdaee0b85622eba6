/*
 * Tells from a container's own data whether looking for its label is worthwhile, and wraps a label
 * index in a callable that does the looking.
 */
#include "DrawEditor/Canvas/CommittedBoundLabel.hpp"

#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"

#include <algorithm>
#include <memory>

namespace vantiro {

namespace CommittedBoundLabelLookup {

bool mayHaveBoundLabel(const Element& container) {
    if (!BoundTextLink::canContain(container))
        return false;
    const auto& bound = container.common().relationships.boundElements;
    return bound && std::any_of(bound->begin(), bound->end(), BoundTextLink::isTextEntry);
}

CommittedBoundLabel overSnapshot(const SceneSnapshot& snapshot) {
    // The closure shares ownership of the index, so copies of the returned function reuse one
    // BoundLabels.
    auto labels = std::make_shared<BoundLabels>(snapshot);
    return [labels](const Element& container) { return labels->boundText(container); };
}

} // namespace CommittedBoundLabelLookup

} // namespace vantiro
