// What a paste does with one embedded file of its fragment: insert it, or reuse the equal file the scene
// already holds under the same identifier. A different file under that identifier refuses the paste.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"

#include <string>
#include <utility>

namespace vantiro {

class SceneTransferAssetOutcome {
public:
    enum class Kind { insert, reuse };

    static SceneTransferAssetOutcome insert(JSONValue value) {
        return SceneTransferAssetOutcome(Kind::insert, std::move(value));
    }
    static SceneTransferAssetOutcome reuse() { return SceneTransferAssetOutcome(Kind::reuse, JSONValue()); }

    Kind kind() const { return kind_; }
    // The file value to add, or null for reuse.
    const JSONValue* insertedValue() const { return kind_ == Kind::insert ? &value_ : nullptr; }

    // Both reuse, or both insert with equal values.
    friend bool operator==(const SceneTransferAssetOutcome& a, const SceneTransferAssetOutcome& b) {
        return a.kind_ == b.kind_ && (a.kind_ == Kind::reuse || a.value_ == b.value_);
    }

private:
    SceneTransferAssetOutcome(Kind kind, JSONValue value) : kind_(kind), value_(std::move(value)) {}

    Kind kind_;
    JSONValue value_;
};

struct SceneTransferAssetPlan {
    // The file identifier, a key of the fragment's files.
    std::string id;
    SceneTransferAssetOutcome outcome;

    bool operator==(const SceneTransferAssetPlan&) const = default;
};

} // namespace vantiro
