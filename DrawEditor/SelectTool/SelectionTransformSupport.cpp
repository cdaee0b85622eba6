/*
 * Looks up the elements a transform works on in a captured snapshot, pairing each with its
 * position in the stacking order. Both lookups return nullopt instead of a partial answer, which
 * the builders take as a refusal for a group and as "no label" for a container.
 */
#include "DrawEditor/SelectTool/SelectionTransformSupport.hpp"

#include "DrawEditor/Actions/SelectedElements.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"

namespace vantiro {

std::optional<std::vector<ElementState>>
SelectionTransformSupport::groupBaselines(const SelectionHandleTarget& target,
                                          const SceneSnapshot& snapshot) {
    const std::unordered_set<ElementID> ids = target.ids();
    if (ids.size() <= 1)
        return std::nullopt;
    std::vector<ElementState> states = elementsWithIDs(snapshot, ids);
    // A shorter result means some id was not found; transforming the rest would pull the group
    // apart.
    if (states.size() != ids.size())
        return std::nullopt;
    return states;
}

std::optional<ElementState> SelectionTransformSupport::boundLabelState(const Element& container,
                                                                       const SceneSnapshot& snapshot) {
    const std::optional<Element> label = BoundTextLink::boundText(container, SnapshotLinkage(snapshot));
    if (!label)
        return std::nullopt;
    // The link yields only the element, so its position is found by scanning the snapshot by id.
    for (std::size_t position = 0; position < snapshot.elements.size(); ++position)
        if (snapshot.elements[position].id() == label->id())
            return ElementState{*label, static_cast<std::int64_t>(position)};
    return std::nullopt;
}

} // namespace vantiro
