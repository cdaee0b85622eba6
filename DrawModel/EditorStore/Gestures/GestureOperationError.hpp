// What updating, committing or cancelling a live gesture can fail with: the gesture's own refusals, a
// counter that would overflow, an element edit of the relationship repairs or a change that cannot be
// built or applied. Equal when case and payload are.
#pragma once

#include "DrawModel/EditorStore/Gestures/GestureError.hpp"
#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreError.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"

#include <utility>
#include <variant>

namespace vantiro {

struct GestureOperationError {
    using Case = std::variant<GestureError, EditorStoreError, ElementMutationError, SceneDeltaError>;

    GestureOperationError(GestureError error) : value(std::move(error)) {}
    GestureOperationError(EditorStoreError error) : value(error) {}
    GestureOperationError(ElementMutationError error) : value(error) {}
    GestureOperationError(SceneDeltaError error) : value(std::move(error)) {}

    Case value;

    bool operator==(const GestureOperationError&) const = default;
};

} // namespace vantiro
