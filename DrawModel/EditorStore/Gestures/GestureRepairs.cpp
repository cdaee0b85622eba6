/*
 * Carries a gesture over to the elements tied to its own: back-references on shapes, ends of bound
 * arrows and places of bound labels. In both forms the order is collectDependents,
 * repairArrowBindings, repairBoundText, because a step draws its identifiers from what the earlier
 * ones left. The preview form grows one vector of states and passes the label step a set of arrows
 * that needed no repair. The commit form grows a ChangeList beside a StateMap and asks
 * ResultingPositions where an unsubmitted element ends up. A follower that the committed scene
 * does not hold is skipped, not added.
 */
#include "DrawModel/EditorStore/Gestures/GestureRepairs.hpp"

#include "DrawModel/Relationships/Arrows/ArrowBindingAcquisition.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingRepair.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>

namespace vantiro {

namespace GestureRepairs {

namespace {

using IDSet = std::unordered_set<ElementID>;
using StateIndex = std::unordered_map<ElementID, std::size_t>;

// Doubles as the test for whether the committed scene holds the identifier: nullopt makes the
// steps skip a follower. The cast moves the scene's unsigned index into the signed type that
// ElementState positions use.
std::optional<std::int64_t> committedPosition(const Context& context, const ElementID& id) {
    const std::optional<std::size_t> position = context.committedScene.position(id);
    if (!position)
        return std::nullopt;
    return static_cast<std::int64_t>(*position);
}

// Maps identifiers to slots, not pointers, so entries stay valid when an append reallocates the
// vector. They would go stale if a state were erased or reordered. With a duplicate identifier,
// emplace would keep the first slot.
StateIndex indexOf(const std::vector<ElementState>& states) {
    StateIndex index;
    index.reserve(states.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        index.emplace(states[i].element.id(), i);
    return index;
}

IDSet idsOf(const std::vector<ElementState>& states) {
    IDSet ids;
    ids.reserve(states.size());
    for (const ElementState& state : states)
        ids.insert(state.element.id());
    return ids;
}

IDSet idsOf(const std::vector<ElementChange>& changes) {
    IDSet ids;
    ids.reserve(changes.size());
    for (const ElementChange& change : changes)
        ids.insert(change.id());
    return ids;
}

// The list comes out in the map's unspecified order, so a caller that depends on order must sort
// what it takes from here.
std::vector<ElementState> statesOf(const StateMap& states) {
    std::vector<ElementState> list;
    list.reserve(states.size());
    for (const auto& entry : states)
        list.push_back(entry.second);
    return list;
}

// Gives the examination a repeatable order whatever the order of the vector or hash map it was
// filled from. This matters because an element examined later sees the back-references corrected
// for the earlier ones.
void sortByID(std::vector<Element>& elements) {
    std::sort(elements.begin(), elements.end(),
              [](const Element& a, const Element& b) { return a.id() < b.id(); });
}

// The gesture's element of an identifier, when it has one: what a repair collected over the linkage is
// rebased on before it is computed.
ArrowTerminalRepair::Lookup lookupIn(const std::vector<ElementState>& states, const StateIndex& index) {
    // Holds references to the vector and the index, so it must not outlive them, and it sees later
    // replacements and appends. The element is returned as a copy, which a caller may move from
    // without harming the list.
    return [&states, &index](const ElementID& id) -> std::optional<Element> {
        const auto found = index.find(id);
        if (found == index.end())
            return std::nullopt;
        return states[found->second].element;
    };
}

ArrowTerminalRepair::Lookup lookupIn(const StateMap& states) {
    return [&states](const ElementID& id) -> std::optional<Element> {
        const auto found = states.find(id);
        if (found == states.end())
            return std::nullopt;
        return found->second.element;
    };
}

// The two halves are replaced independently. If the gesture moves a container but not its label,
// the result pairs the moved container with the label as it was collected; a half the lookup does
// not know stays unchanged.
BoundTextRepair::LabelPair rebased(const BoundTextRepair::LabelPair& pair,
                                   const ArrowTerminalRepair::Lookup& lookup) {
    BoundTextRepair::LabelPair result = pair;
    if (std::optional<Element> container = lookup(pair.container.id()))
        result.container = std::move(*container);
    if (std::optional<Element> label = lookup(pair.label.id()))
        result.label = std::move(*label);
    return result;
}

} // namespace

// With a repeated identifier the index would find only the first change, and put would leave the
// second one stale.
ChangeList::ChangeList(std::vector<ElementChange> changes) : changes_(std::move(changes)) {
    indexByID_.reserve(changes_.size());
    for (std::size_t i = 0; i < changes_.size(); ++i)
        indexByID_.emplace(changes_[i].id(), i);
}

std::expected<void, SceneDeltaError>
ChangeList::put(const ElementID& id, const std::optional<ElementState>& before, ElementState after) {
    const auto found = indexByID_.find(id);
    // The caller's before is ignored here in favour of the recorded one. If a shape went from A to
    // B and a repair now gives C, the change becomes A to C, so undoing it leads back to the
    // committed state and not to B.
    if (found != indexByID_.end()) {
        ElementChange& change = changes_[found->second];
        change = VANTIRO_TRY(ElementChange::make(id, change.before(), std::move(after)));
        return {};
    }
    ElementChange change = VANTIRO_TRY(ElementChange::make(id, before, std::move(after)));
    // The size before the append is the slot the new change will occupy, so this line has to
    // precede the push_back.
    indexByID_.emplace(id, changes_.size());
    changes_.push_back(std::move(change));
    return {};
}

// Reduces the submitted states to two sorted lists that of() can search: the committed places they
// leave and the places they claim. An inserted element claims a place without leaving one. Claims
// at 2, 2 and 5 become 2 and 5, stored as shifts 2 and 4.
ResultingPositions::ResultingPositions(const StateMap& submitted, const Scene& committedScene) {
    std::vector<std::int64_t> taken;
    taken.reserve(submitted.size());
    vacated_.reserve(submitted.size());
    for (const auto& [id, state] : submitted) {
        taken.push_back(state.position);
        if (const std::optional<std::size_t> position = committedScene.position(id))
            vacated_.push_back(static_cast<std::int64_t>(*position));
    }
    std::sort(vacated_.begin(), vacated_.end());
    std::sort(taken.begin(), taken.end());
    // Two states claiming one place fail the application; counted once here, the others still get places.
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    // Subtracting the index from distinct ascending places gives values that never decrease, which
    // the binary search in of() needs. With the duplicate kept, 2, 2, 5 would give 2, 1, 3.
    takenShift_.reserve(taken.size());
    for (std::size_t k = 0; k < taken.size(); ++k)
        takenShift_.push_back(taken[k] - static_cast<std::int64_t>(k));
}

// Meant for an element the gesture did not submit; callers use the submitted position for the
// others. Example with five elements, the one at 1 moved to 3: vacated is 1 and the shift is 3.
// Committed place 2 has rank 1, no shift is at most 1, so it lands on 1. Place 4 has rank 3, one
// shift is at most 3, so it lands on 4.
std::int64_t ResultingPositions::of(std::int64_t committedPosition) const {
    // The element's rank among the elements that stay where the gesture leaves them...
    const auto vacatedBelow = std::lower_bound(vacated_.begin(), vacated_.end(), committedPosition);
    const std::int64_t rank = committedPosition - (vacatedBelow - vacated_.begin());
    // ...is the rank of its place among the free ones: the k-th taken place t lies before the free place
    // of that rank exactly when t - k <= rank.
    const auto takenBefore = std::upper_bound(takenShift_.begin(), takenShift_.end(), rank);
    return rank + (takenBefore - takenShift_.begin());
}

// Grows the preview with shapes whose back-references change because of the submitted elements. A
// shape already listed has its element replaced, and another is appended at its committed
// position.
std::expected<void, ElementMutationError> collectDependents(std::vector<ElementState>& states,
                                                            const Context& context) {
    SceneLinkage overlay = context.committedLinkage.overlaying(states);
    StateIndex index = indexOf(states);
    // Only the submitted elements are examined, as they were submitted; the shapes merged below are not
    // examined in turn.
    std::vector<Element> examined;
    // Copies are needed because the loop below appends to states and replaces elements in it,
    // which would invalidate references into the vector and alter elements not yet examined.
    examined.reserve(states.size());
    for (const ElementState& state : states)
        examined.push_back(state.element);
    sortByID(examined);

    for (const Element& element : examined) {
        std::vector<Element> shapes =
            VANTIRO_TRY(ArrowBindingAcquisition::reconcileBoundElements(element, overlay, context.providers));
        for (Element& shape : shapes) {
            const std::optional<std::int64_t> committed = committedPosition(context, shape.id());
            // A shape the gesture itself inserts has no committed position, so it is passed over
            // here even when states lists it.
            if (!committed)
                continue;
            const auto found = index.find(shape.id());
            std::size_t slot = 0;
            if (found != index.end()) {
                slot = found->second;
                // Only the element is replaced. The position stays as submitted, so a reordering
                // made by the gesture survives the repair.
                states[slot].element = std::move(shape);
            } else {
                slot = states.size();
                // The identifier must be read before the next line moves the shape away.
                index.emplace(shape.id(), slot);
                states.push_back(ElementState{std::move(shape), *committed});
            }
            // The next elements see the corrected back-references.
            overlay.override(states[slot]);
        }
    }
    return {};
}

// Expects the dependents to be merged already, since the overlay is built once from states on
// entry. It also fills unchanged, which the label step needs to tell arrows that are merely listed
// from arrows that change.
std::expected<void, ElementMutationError> repairArrowBindings(std::vector<ElementState>& states,
                                                              UnchangedFollowers& unchanged,
                                                              const Context& context) {
    StateIndex index = indexOf(states);
    const SceneLinkage overlay = context.committedLinkage.overlaying(states);
    const std::vector<ArrowTerminalRepair> repairs =
        ArrowBindingRepair::terminalRepairs(idsOf(states), overlay);
    const ArrowTerminalRepair::Lookup lookup = lookupIn(states, index);

    for (const ArrowTerminalRepair& repair : repairs) {
        // The repairs were collected before the loop, so each is refreshed with the elements
        // states holds now, including arrows repaired earlier in this loop.
        ArrowTerminalRepair rebasedRepair = repair.refreshed(lookup);
        std::optional<Element> repaired = VANTIRO_TRY(ArrowBindingRepair::repairedArrow(
            rebasedRepair, context.providers.clock, context.providers.random));
        const ElementID arrowID = repair.arrow.id();
        // An arrow already listed keeps its position and is not put into unchanged, even when no
        // repair is needed: it was in the preview before this step reached it.
        if (const auto found = index.find(arrowID); found != index.end()) {
            if (repaired)
                states[found->second].element = std::move(*repaired);
            continue;
        }
        const std::optional<std::int64_t> committed = committedPosition(context, arrowID);
        if (!committed)
            continue;
        // Listed even when the repair leaves it where it is, so that the preview holds every follower.
        if (!repaired)
            unchanged.insert(arrowID);
        index.emplace(arrowID, states.size());
        states.push_back(
            ElementState{repaired ? std::move(*repaired) : std::move(rebasedRepair.arrow), *committed});
    }
    return {};
}

// Looks for labels of all listed states, so it also reaches labels of arrows that were listed
// without changing. The commit form starts from the changes and does not reach a label through
// such an arrow.
std::expected<void, ElementMutationError> repairBoundText(std::vector<ElementState>& states,
                                                          const UnchangedFollowers& unchanged,
                                                          const Context& context) {
    // Pairs are rebased on the states as this step received them; labels it appends rebase nothing.
    StateIndex receivedIndex = indexOf(states);
    // A second index is kept because this one grows with appended labels. It lets a later pair
    // with the same label update the existing entry instead of listing it twice, while
    // receivedIndex still answers what was there on entry.
    StateIndex listed = receivedIndex;
    const ArrowTerminalRepair::Lookup lookup = lookupIn(states, receivedIndex);
    // The pairs come from the committed relationships, without the gesture laid over them.
    const std::vector<BoundTextRepair::LabelPair> pairs =
        BoundTextRepair::affectedLabels(idsOf(states), context.committedLinkage);

    for (const BoundTextRepair::LabelPair& pair : pairs) {
        const std::optional<std::int64_t> committed = committedPosition(context, pair.label.id());
        if (!committed)
            continue;
        BoundTextRepair::LabelPair rebasedPair = rebased(pair, lookup);
        const ElementID labelID = pair.label.id();
        // A label reached only through an arrow the gesture leaves as it is stays where it is, as the commit
        // leaves it: it is listed to be drawn with its arrow, never moved.
        const bool changedPair = !unchanged.contains(pair.container.id()) || receivedIndex.contains(labelID);
        std::optional<Element> placed;
        if (changedPair)
            placed = VANTIRO_TRY(
                BoundTextRepair::placeLabel(rebasedPair, context.providers.clock, context.providers.random));
        if (const auto found = listed.find(labelID); found != listed.end()) {
            if (placed)
                states[found->second].element = std::move(*placed);
            continue;
        }
        listed.emplace(labelID, states.size());
        states.push_back(
            ElementState{placed ? std::move(*placed) : std::move(rebasedPair.label), *committed});
    }
    return {};
}

// Does the preview step's work on the commit's data: a corrected shape goes into the state map for
// the arrow step and into the change list for the record.
std::expected<void, GestureOperationError> collectDependents(ChangeList& changes, StateMap& states,
                                                             const ResultingPositions& positions,
                                                             const Context& context) {
    SceneLinkage overlay = context.committedLinkage.overlaying(statesOf(states));
    std::vector<Element> examined;
    examined.reserve(states.size());
    for (const auto& entry : states)
        examined.push_back(entry.second.element);
    sortByID(examined);

    for (const Element& element : examined) {
        std::vector<Element> shapes =
            VANTIRO_TRY(ArrowBindingAcquisition::reconcileBoundElements(element, overlay, context.providers));
        for (Element& shape : shapes) {
            const ElementID id = shape.id();
            const std::optional<std::int64_t> committed = committedPosition(context, id);
            if (!committed)
                continue;
            const auto submitted = states.find(id);
            // A shape that was not submitted may still shift. If the gesture only inserts an
            // element at 2, a shape committed at 4 is recorded at 5, while one committed at 1
            // stays at 1.
            const std::int64_t position =
                submitted != states.end() ? submitted->second.position : positions.of(*committed);
            ElementState state{std::move(shape), position};
            // Map and overlay take copies first, because the state is moved into the change
            // further down.
            states.insert_or_assign(id, state);
            overlay.override(state);
            // The committed position found above shows that the scene holds this identifier, so
            // the element is there to dereference.
            const std::optional<ElementState> before =
                ElementState{*context.committedScene.element(id), *committed};
            // When this fails, the state map already holds the new shape, so the map and the
            // change list no longer match and neither should be used further.
            if (auto done = changes.put(id, before, std::move(state)); !done)
                return std::unexpected(std::move(done.error()));
        }
    }
    return {};
}

// Starts from the identifiers in the change list, so shapes recorded by the dependents step also
// bring in the arrows bound to them.
std::expected<void, GestureOperationError> repairArrowBindings(ChangeList& changes, StateMap& states,
                                                               const ResultingPositions& positions,
                                                               const Context& context) {
    const SceneLinkage overlay = context.committedLinkage.overlaying(statesOf(states));
    const std::vector<ArrowTerminalRepair> repairs =
        ArrowBindingRepair::terminalRepairs(idsOf(changes.changes()), overlay);
    const ArrowTerminalRepair::Lookup lookup = lookupIn(states);

    for (const ArrowTerminalRepair& repair : repairs) {
        const ElementID arrowID = repair.arrow.id();
        const std::optional<std::int64_t> committed = committedPosition(context, arrowID);
        const auto submitted = states.find(arrowID);
        // An arrow that is neither in the state map nor committed has no position to take. Past
        // this check, committed may be dereferenced whenever the map has no entry.
        if (submitted == states.end() && !committed)
            continue;
        const std::int64_t position =
            submitted != states.end() ? submitted->second.position : positions.of(*committed);
        std::optional<Element> repaired = VANTIRO_TRY(ArrowBindingRepair::repairedArrow(
            repair.refreshed(lookup), context.providers.clock, context.providers.random));
        // A commit records only the arrows that move.
        if (!repaired)
            continue;
        ElementState state{std::move(*repaired), position};
        states.insert_or_assign(arrowID, state);
        // An arrow the gesture submitted already has its change, whose before-state stays; any other was
        // committed where the committed scene holds it.
        if (auto done = changes.put(arrowID, ElementState{repair.arrow, committed.value_or(position)},
                                    std::move(state));
            !done)
            return std::unexpected(std::move(done.error()));
    }
    return {};
}

// As the last step it leaves the state map alone: no later repair needs the placed labels. The
// identifiers are read after the arrow step, so labels on arrows it moved are included.
std::expected<void, GestureOperationError> repairBoundText(ChangeList& changes, const StateMap& states,
                                                           const ResultingPositions& positions,
                                                           const Context& context) {
    const std::vector<BoundTextRepair::LabelPair> pairs =
        BoundTextRepair::affectedLabels(idsOf(changes.changes()), context.committedLinkage);
    const ArrowTerminalRepair::Lookup lookup = lookupIn(states);

    for (const BoundTextRepair::LabelPair& pair : pairs) {
        const ElementID labelID = pair.label.id();
        const std::optional<std::int64_t> committed = committedPosition(context, labelID);
        if (!committed)
            continue;
        std::optional<Element> placed = VANTIRO_TRY(BoundTextRepair::placeLabel(
            rebased(pair, lookup), context.providers.clock, context.providers.random));
        // A label that is already in place gains no change, and a change it already has stays as
        // it is.
        if (!placed)
            continue;
        const auto submitted = states.find(labelID);
        const std::int64_t position =
            submitted != states.end() ? submitted->second.position : positions.of(*committed);
        // The before-state is the label as collected from the committed linkage, not the rebased
        // copy, which may already carry the gesture's edits.
        if (auto done = changes.put(labelID, ElementState{pair.label, *committed},
                                    ElementState{std::move(*placed), position});
            !done)
            return std::unexpected(std::move(done.error()));
    }
    return {};
}

} // namespace GestureRepairs

} // namespace vantiro
