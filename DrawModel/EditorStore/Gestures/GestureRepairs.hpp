// The relationship repairs a live gesture runs over its preview and over its commit, so that the shapes an
// arrow binds to list it, bound arrow ends sit on their targets and labels sit in their containers and on
// their arrows. Three steps, always in this order, each working on the output of the one before:
// back-references of the shapes the gesture's arrows bind to (dependents), the bound arrow ends, the
// bound labels. Every step asks the committed scene's linkage index with the gesture's states laid over
// it, so a step costs work in the size of the gesture and its dependents, never in the size of the scene.
//
// The update forms grow the preview's list of states: a dependent the repair leaves unchanged is listed
// all the same, so that the canvas draws every follower from the preview. The commit forms grow the list
// of changes and record only what changes. Private to the store.
#pragma once

#include "DrawModel/EditorStore/Delta/ElementChange.hpp"
#include "DrawModel/EditorStore/ElementState.hpp"
#include "DrawModel/EditorStore/Gestures/GestureOperationError.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <cstddef>
#include <expected>
#include <optional>
#include <unordered_map>
#include <vector>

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

// Update forms over the preview's states (distinct identifiers).
std::expected<void, ElementMutationError> collectDependents(std::vector<ElementState>& states,
                                                            const Context& context);
std::expected<void, ElementMutationError> repairArrowBindings(std::vector<ElementState>& states,
                                                              const Context& context);
std::expected<void, ElementMutationError> repairBoundText(std::vector<ElementState>& states,
                                                          const Context& context);

// Commit forms over the changes and the after-states; the first two keep the state map current, the label
// step only reads it.
std::expected<void, GestureOperationError> collectDependents(ChangeList& changes, StateMap& states,
                                                             const Context& context);
std::expected<void, GestureOperationError> repairArrowBindings(ChangeList& changes, StateMap& states,
                                                               const Context& context);
std::expected<void, GestureOperationError> repairBoundText(ChangeList& changes, const StateMap& states,
                                                           const Context& context);

} // namespace GestureRepairs
