// Why an operation of a scene transaction, or its commit, failed: the error of the scene, of an element
// edit, of a group formation or of the delta, passed on unchanged. Equal when case and payload are.
#pragma once

#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Relationships/Groups/GroupMutationError.hpp"
#include "DrawModel/Scene/SceneMutationError.hpp"

#include <utility>
#include <variant>

namespace vantiro {

struct SceneTransactionError {
    using Case = std::variant<SceneMutationError, ElementMutationError, GroupMutationError, SceneDeltaError>;

    SceneTransactionError(SceneMutationError error) : value(std::move(error)) {}
    SceneTransactionError(ElementMutationError error) : value(std::move(error)) {}
    SceneTransactionError(GroupMutationError error) : value(std::move(error)) {}
    SceneTransactionError(SceneDeltaError error) : value(std::move(error)) {}
    // The alternatives of the scene's and the group mutation's own error unions.
    template <class... Alternatives>
    SceneTransactionError(std::variant<Alternatives...> error)
        : value(std::visit([](auto&& alternative) -> Case { return std::move(alternative); },
                           std::move(error))) {}

    Case value;

    bool operator==(const SceneTransactionError&) const = default;
};

} // namespace vantiro
