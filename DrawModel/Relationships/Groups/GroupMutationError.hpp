// Why a group could not be formed or dissolved. Forming fails when the identifier provider hands back an
// empty identifier for the new group; beyond that a member's edit can fail (its version cannot rise any
// further) and, on a scene, installing the result can fail.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Scene/SceneMutationError.hpp"
#include "Platform/ErrorUnion.hpp"

namespace vantiro {

enum class GroupMutationErrorKind { identityAllocationFailed };

struct GroupMutationError : ErrorUnion<GroupMutationErrorKind, ElementMutationError, SceneMutationError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
