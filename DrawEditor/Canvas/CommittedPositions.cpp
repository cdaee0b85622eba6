/*
 * Turns an element list into a map from identifier to list index.
 */
#include "DrawEditor/Canvas/CommittedPositions.hpp"

namespace vantiro {

CommittedPositions::CommittedPositions(const SceneSnapshot& snapshot) : elements_(snapshot.elements) {
    positions_.reserve(elements_.size());
    std::size_t position = 0;
    // Keys point into elements_, so both members must live together; position advances even past a
    // repeated identifier.
    for (const Element& element : elements_)
        positions_.try_emplace(&element.id(), position++);
}

std::optional<std::size_t> CommittedPositions::find(const ElementID& id) const {
    const auto found = positions_.find(id);
    if (found == positions_.end())
        return std::nullopt;
    return found->second;
}

} // namespace vantiro
