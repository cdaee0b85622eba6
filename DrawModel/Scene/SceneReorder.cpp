// The scene's z-order moves and the installation of a rearranged list: both replace the order of the
// whole list, so both rebuild the index and the visible order and repair the keys of the moved elements.
#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

// The four named moves differ only in two arguments to reorder: the direction flag, true towards
// the top, and the step function, moveOneStep or moveToEdge. Checks, key repair and the revision
// are handled there once for all of them.
std::expected<void, SceneMutationError> Scene::bringForward(const std::unordered_set<ElementID>& ids,
                                                            const ElementProviders& providers) {
    return reorder(ids, true, &SceneOrdering::moveOneStep, providers);
}

std::expected<void, SceneMutationError> Scene::sendBackward(const std::unordered_set<ElementID>& ids,
                                                            const ElementProviders& providers) {
    return reorder(ids, false, &SceneOrdering::moveOneStep, providers);
}

std::expected<void, SceneMutationError> Scene::bringToFront(const std::unordered_set<ElementID>& ids,
                                                            const ElementProviders& providers) {
    return reorder(ids, true, &SceneOrdering::moveToEdge, providers);
}

std::expected<void, SceneMutationError> Scene::sendToBack(const std::unordered_set<ElementID>& ids,
                                                          const ElementProviders& providers) {
    return reorder(ids, false, &SceneOrdering::moveToEdge, providers);
}

std::expected<void, SceneMutationError> Scene::reorder(const std::unordered_set<ElementID>& ids, bool forward,
                                                       SceneOrdering::Move move,
                                                       const ElementProviders& providers) {
    // Every identifier is looked up before the list is touched, so one unknown identifier refuses
    // the whole move. An empty set passes this loop.
    for (const ElementID& id : ids)
        if (!position(id))
            return std::unexpected(SceneMutationError::unknownID(id));
    std::optional<std::vector<Element>> moved = move(snapshot_.elements.toVector(), ids, forward);
    if (!moved)
        return {};
    // Taken after the no-move return, so a move without effect succeeds even at the largest
    // revision, and before installList, so an overflow leaves the scene as it was.
    const SceneRevision next = VANTIRO_TRY(nextRevision());
    std::vector<Element> repaired =
        SceneOrdering::repairIndices(*moved, ids, providers.clock, providers.random);
    // The index must be built before the next line moves the repaired list away.
    ScenePositionIndex index = makePositionsByID(repaired);
    installList(ElementList(std::move(repaired)), std::move(index));
    revision_ = next;
    return {};
}

std::expected<void, SceneMutationError> Scene::installRearranged(std::vector<Element> elements,
                                                                 const std::unordered_set<ElementID>& moved,
                                                                 const ClockProvider& clock,
                                                                 const RandomProvider& random) {
    ScenePositionIndex positions(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Checked here because makePositionsByID would let a later duplicate win silently. For
        // identifiers A, B, A the third pass finds A already at 0 and fails with duplicateID.
        if (positions.contains(elements[i].id()))
            return std::unexpected(SceneMutationError::duplicateID(elements[i].id()));
        positions.set(elements[i].id(), i);
    }
    // The positions gathered above are installed with this repaired list, so they hold only while
    // the repair keeps each element at its index.
    std::vector<Element> repaired = SceneOrdering::repairIndices(elements, moved, clock, random);
    ElementList list(std::move(repaired));
    // Compared after the repair, so a list in the same order whose keys or contents differ still
    // counts as a change.
    if (list == snapshot_.elements)
        return {};
    const SceneRevision next = VANTIRO_TRY(nextRevision());
    installList(std::move(list), std::move(positions));
    revision_ = next;
    return {};
}

} // namespace vantiro
