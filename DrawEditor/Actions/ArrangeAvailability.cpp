#include "DrawEditor/Actions/ArrangeAvailability.hpp"

#include <vector>

namespace vantiro {

namespace ArrangeAvailability {

bool changesOrder(ArrangeMove move, const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& ids) {
    if (ids.empty())
        return false;
    const std::size_t count = snapshot.elements.size();
    std::vector<bool> selected(count, false);
    std::size_t lowest = count;
    std::size_t highest = 0;
    std::size_t selectedCount = 0;
    std::size_t index = 0;
    for (const Element& element : snapshot.elements) {
        const ElementCommon& common = element.common();
        if (!common.isDeleted && !common.locked && element.kind().which() != ElementKind::Case::unsupported &&
            ids.contains(element.id())) {
            selected[index] = true;
            lowest = std::min(lowest, index);
            highest = index;
            ++selectedCount;
        }
        ++index;
    }
    if (selectedCount == 0)
        return false;
    // A visible element that is not selected, between the bounds (upper exclusive).
    const auto hasUnselectedVisible = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (!selected[i] && !snapshot.elements[i].common().isDeleted)
                return true;
        return false;
    };
    switch (move) {
    case ArrangeMove::bringToFront:
        // Unchanged exactly when the selection already is the top of the list.
        return lowest != count - selectedCount;
    case ArrangeMove::sendToBack:
        return highest != selectedCount - 1;
    case ArrangeMove::bringForward:
        // Some run then has a visible unselected element next above it, and the topmost such run moves.
        return hasUnselectedVisible(lowest + 1, count);
    case ArrangeMove::sendBackward:
        return hasUnselectedVisible(0, highest);
    }
    return false;
}

} // namespace ArrangeAvailability

} // namespace vantiro
