/*
 * Both ways of building a file change end in the same checks: the overload that takes two separate
 * sides only packs them into one value and hands it on.
 */
#include "DrawModel/EditorStore/Delta/SceneFileChange.hpp"

namespace vantiro {

std::expected<SceneFileChange, SceneDeltaError> SceneFileChange::make(std::string id,
                                                                      FileValueChange change) {
    if (id.empty())
        return std::unexpected(SceneDeltaError::emptyFileID());
    // Two absent sides are equal too, so a key without an entry before and after is refused.
    if (change.before == change.after)
        return std::unexpected(SceneDeltaError::noOpFileChange(std::move(id)));
    return SceneFileChange(std::move(id), std::move(change));
}

std::expected<SceneFileChange, SceneDeltaError>
SceneFileChange::make(std::string id, std::optional<JSONValue> before, std::optional<JSONValue> after) {
    return make(std::move(id), FileValueChange{std::move(before), std::move(after)});
}

} // namespace vantiro
