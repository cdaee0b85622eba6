// The relationship repairs a live gesture runs over its preview and over its commit, so that the shapes an
// arrow binds to list it, bound arrow ends sit on their targets and labels sit in their containers and on
// their arrows. Three steps, always in this order, each working on the output of the one before:
// back-references of the shapes the gesture's arrows bind to (dependents), the bound arrow ends, the
// bound labels; no stale-group pass. The dependents and arrow steps ask the committed scene's linkage
// index with the gesture's states laid over it, the label step asks the committed linkage itself, so a
// step costs work in the size of the gesture and its dependents, never in the size of the scene. The
// arrow and label steps are the ones a transaction runs too (RepairSteps).
//
// The update form grows the preview's list of states: a dependent the repair leaves unchanged is listed
// all the same, so that the canvas draws every follower from the preview. The commit form grows the list
// of changes and records only what changes. Private to the store.
#pragma once

#include "DrawModel/EditorStore/Delta/ElementChange.hpp"
#include "DrawModel/EditorStore/Gestures/GestureOperationError.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantiro {

namespace GestureRepairs {

// What every step reads: the committed scene, its linkage index (never overridden: steps overlay copies of
// it) and the store's providers, whose clock and random stamp every repaired element.
struct Context {
    const Scene& committedScene;
    const SceneLinkage& committedLinkage;
    const ElementProviders& providers;
};

// The commit's working data: the changes in the order they were made, found by identifier, and the
// after-state of every identifier that has one.
class ChangeList {
public:
    // The identifiers must be distinct.
    explicit ChangeList(std::vector<ElementChange> changes);

    const std::vector<ElementChange>& changes() const { return changes_; }
    std::vector<ElementChange> takeChanges() && { return std::move(changes_); }

    // The change of the identifier takes the after-state and keeps its before-state; an identifier without
    // a change gains one from before to after at the end of the list.
    std::expected<void, SceneDeltaError> put(const ElementID& id, const std::optional<ElementState>& before,
                                             ElementState after);

private:
    std::vector<ElementChange> changes_;
    std::unordered_map<ElementID, std::size_t> indexByID_;
};

using StateMap = std::unordered_map<ElementID, ElementState>;

// Where the commit puts an element the gesture did not submit: the submitted states take the places
// they ask for and every other element keeps its order in the places left free, so an element's
// committed position is where it lands only while nothing above or below it is inserted or moved. The
// dependents the commit forms add (shapes, arrows and labels) take their place from here; giving them
// their committed positions would make them claim a place the gesture has taken, or swap them with a
// neighbour.
class ResultingPositions {
public:
    // The submitted states of the gesture's targets, before any dependent joins them.
    ResultingPositions(const StateMap& submitted, const Scene& committedScene);

    // The place of the element at the committed position, which must not be a target's.
    std::int64_t of(std::int64_t committedPosition) const;

private:
    // Committed positions of the existing targets, ascending: the places they leave.
    std::vector<std::int64_t> vacated_;
    // For the k-th smallest distinct submitted position t, t - k (never decreasing): how many taken
    // places lie at or before a free place follows from one search.
    std::vector<std::int64_t> takenShift_;
};

// The update form, over the preview's states (distinct identifiers): dependents the repairs leave
// unchanged are listed all the same. Labels are placed only for what the gesture changes, as the commit
// places them; the label of an arrow listed only to be drawn is listed as it stands, so a label that such
// an arrow holds out of place does not jump in the preview and back on release.
std::expected<void, ElementMutationError> repairPreview(std::vector<ElementState>& states,
                                                        const Context& context);

// The commit form, over the changes and the after-states: only what changes is recorded. The dependents
// and arrow steps keep the state map current, the label step only reads it. A dependent without a state
// takes its resulting position as its after-position.
std::expected<void, GestureOperationError> repairCommit(ChangeList& changes, StateMap& states,
                                                        const ResultingPositions& positions,
                                                        const Context& context);

} // namespace GestureRepairs

} // namespace vantiro
