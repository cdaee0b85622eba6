// The change of one entry of the document's files object in a scene delta: the value under the key
// before and after, absent where there is no entry. Built only through make, which refuses an empty key
// and a change whose sides are equal.
#pragma once

#include "DrawModel/EditorStore/Delta/ValueChange.hpp"
#include "DrawModel/EditorStore/SceneDeltaError.hpp"
#include "DrawModel/JSON/JSONValue.hpp"

#include <expected>
#include <optional>
#include <string>

namespace vantiro {

using FileValueChange = ValueChange<std::optional<JSONValue>>;

class SceneFileChange {
public:
    // emptyFileID for an empty key (checked first), noOpFileChange when the sides are equal.
    static std::expected<SceneFileChange, SceneDeltaError> make(std::string id, FileValueChange change);
    static std::expected<SceneFileChange, SceneDeltaError>
    make(std::string id, std::optional<JSONValue> before, std::optional<JSONValue> after);

    // The key in the files object, not an element identifier.
    const std::string& id() const { return id_; }
    const FileValueChange& change() const { return change_; }

    SceneFileChange inverted() const { return SceneFileChange(id_, change_.inverted()); }

    bool operator==(const SceneFileChange&) const = default;

private:
    SceneFileChange(std::string id, FileValueChange change)
        : id_(std::move(id)), change_(std::move(change)) {}

    std::string id_;
    FileValueChange change_;
};

} // namespace vantiro
