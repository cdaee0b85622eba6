// What a paste does with one embedded file of its fragment: insert it, or reuse the equal file the scene
// already holds under the same identifier. A different file under that identifier refuses the paste.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"

#include <string>
#include <utility>
#include <variant>

class SceneTransferAssetOutcome {
public:
    struct Insert {
        JSONValue value;
        bool operator==(const Insert&) const = default;
    };
    struct Reuse {
        bool operator==(const Reuse&) const = default;
    };

    static SceneTransferAssetOutcome insert(JSONValue value) {
        return SceneTransferAssetOutcome(Insert{std::move(value)});
    }
    static SceneTransferAssetOutcome reuse() { return SceneTransferAssetOutcome(Reuse{}); }

    bool isReuse() const { return std::holds_alternative<Reuse>(value_); }
    // The file value to add, or null for reuse.
    const JSONValue* insertedValue() const {
        const Insert* insert = std::get_if<Insert>(&value_);
        return insert ? &insert->value : nullptr;
    }

    bool operator==(const SceneTransferAssetOutcome&) const = default;

private:
    explicit SceneTransferAssetOutcome(std::variant<Insert, Reuse> value) : value_(std::move(value)) {}

    std::variant<Insert, Reuse> value_;
};

struct SceneTransferAssetPlan {
    // The file identifier, a key of the fragment's files.
    std::string id;
    SceneTransferAssetOutcome outcome;

    bool operator==(const SceneTransferAssetPlan&) const = default;
};
