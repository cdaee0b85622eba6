// Why an operation of a scene transaction, or its commit, failed: the error of the scene, of an element
// edit, of a group formation or of the delta, passed on unchanged. Equal when case and payload are.
#pragma once

#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Relationships/Groups/GroupMutationError.hpp"
#include "DrawModel/Scene/SceneMutationError.hpp"

#include "Platform/ErrorUnion.hpp"

namespace vantiro {

// A scene deletion's or a group mutation's error lands in the alternative it holds, not nested.
struct SceneTransactionError
    : ErrorUnion<SceneMutationError, ElementMutationError, GroupMutationErrorKind, SceneDeltaError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
