/*
 * Filters the scene against a set of identifiers by walking the element list, so results follow
 * scene order and not the unordered set. Identifiers that match no element are simply ignored.
 * addingBoundLabels applies no editable check itself; callers pass its result on to
 * elementsWithIDs, which does.
 */
#include "DrawEditor/Actions/SelectedElements.hpp"

#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"

#include <optional>

namespace vantiro {

namespace {
bool isEditable(const Element& element) {
    const ElementCommon& common = element.common();
    return !common.isDeleted && !common.locked && element.kind().which() != ElementKind::Case::unsupported;
}

// A cheap look at the element's own entries; whether the named text really resolves is left to
// BoundTextLink::boundText.
bool namesText(const Element& element) {
    const auto& bound = element.common().relationships.boundElements;
    if (!bound)
        return false;
    for (const BoundElement& entry : *bound)
        if (BoundTextLink::isTextEntry(entry))
            return true;
    return false;
}
} // namespace

std::vector<ElementState> elementsWithIDs(const SceneSnapshot& snapshot,
                                          const std::unordered_set<ElementID>& ids) {
    std::vector<ElementState> found;
    if (ids.empty())
        return found;
    // Counts skipped elements too, so position is an index into snapshot.elements: a match behind
    // one deleted element gets 1, not 0. The copy planner relies on this.
    std::int64_t position = 0;
    for (const Element& element : snapshot.elements) {
        if (ids.contains(element.id()) && isEditable(element))
            found.push_back(ElementState{element, position});
        ++position;
    }
    return found;
}

bool hasElementWithIDs(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& ids) {
    if (ids.empty())
        return false;
    for (const Element& element : snapshot.elements)
        if (isEditable(element) && ids.contains(element.id()))
            return true;
    return false;
}

std::unordered_set<ElementID> addingBoundLabels(const std::unordered_set<ElementID>& ids,
                                                const SceneSnapshot& snapshot) {
    // Points into snapshot.elements, so the snapshot must stay in place until the loop below ends.
    std::vector<const Element*> containers;
    if (!ids.empty())
        for (const Element& element : snapshot.elements)
            if (namesText(element) && ids.contains(element.id()))
                containers.push_back(&element);
    if (containers.empty())
        return ids;
    const SceneLinkage linkage(snapshot);
    std::unordered_set<ElementID> result = ids;
    for (const Element* container : containers)
        if (const std::optional<Element> label = BoundTextLink::boundText(*container, linkage))
            result.insert(label->id());
    return result;
}

} // namespace vantiro
