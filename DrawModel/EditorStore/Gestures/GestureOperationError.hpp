// What updating, committing or cancelling a live gesture can fail with: the gesture's own refusals, a
// counter that would overflow, an element edit of the relationship repairs or a change that cannot be
// built or applied. Equal when case and payload are.
#pragma once

#include "DrawModel/EditorStore/Gestures/GestureError.hpp"
#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/EditorStore/Store/EditorStoreError.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"

#include "Platform/ErrorUnion.hpp"

namespace vantiro {

struct GestureOperationError
    : ErrorUnion<GestureError, EditorStoreError, ElementMutationError, SceneDeltaError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
