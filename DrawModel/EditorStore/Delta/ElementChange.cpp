/*
 * Validates the states of one element's change and defines how changes are ordered. make runs its
 * checks while it still holds the identifier and both states, and moves them into the change only
 * once they have passed.
 */
#include "DrawModel/EditorStore/Delta/ElementChange.hpp"

namespace vantiro {

namespace {

// An absent state has nothing to check and passes. The identifier is compared before the position,
// and position 0 is valid.
std::optional<SceneDeltaError> stateError(const ElementID& id, const std::optional<ElementState>& state) {
    if (!state)
        return std::nullopt;
    if (!(state->element.id() == id))
        return SceneDeltaError::stateIDMismatch(id, state->element.id());
    if (state->position < 0)
        return SceneDeltaError::invalidPosition(id, state->position);
    return std::nullopt;
}

} // namespace

std::expected<ElementChange, SceneDeltaError>
ElementChange::make(ElementID id, std::optional<ElementState> before, std::optional<ElementState> after) {
    if (!before && !after)
        return std::unexpected(SceneDeltaError::emptyElementChange(std::move(id)));
    if (std::optional<SceneDeltaError> error = stateError(id, before))
        return std::unexpected(std::move(*error));
    if (std::optional<SceneDeltaError> error = stateError(id, after))
        return std::unexpected(std::move(*error));
    return ElementChange(std::move(id), std::move(before), std::move(after));
}

bool ElementChange::isNoOp() const {
    // A creation or removal lacks one state, so it is not a no-op.
    return before_ && after_ && before_->isEquivalent(*after_);
}

std::int64_t ElementChange::orderingPosition() const {
    if (before_)
        return before_->position;
    if (after_)
        return after_->position;
    // Reached only when both states are absent, which make refuses.
    return 0;
}

bool canonicallyPrecedes(const ElementChange& a, const ElementChange& b) {
    // Identifiers only break ties, as they are unique within a delta.
    const std::int64_t left = a.orderingPosition();
    const std::int64_t right = b.orderingPosition();
    // A change at position 2 precedes one at 5 whatever their identifiers.
    if (left != right)
        return left < right;
    return a.id() < b.id();
}

} // namespace vantiro
