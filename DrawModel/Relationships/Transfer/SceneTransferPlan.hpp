// A paste worked out but not yet applied: the copies with their fresh identities, order keys and
// translation, the scene position of each, and what happens to each embedded file. The editor applies it
// in one store transaction.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferAssetPlan.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferIdentities.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantiro {

struct SceneTransferPlan {
    // The copies in fragment order.
    std::vector<Element> elements;
    // Where each copy goes in the scene's element list: same length and order as elements.
    std::vector<std::int64_t> positions;
    // One per file of the fragment, in ascending identifier order.
    std::vector<SceneTransferAssetPlan> assets;
    SceneTransferIdentities identities;

    // The files to add, by identifier, in the order of assets; reused files are left out.
    std::vector<std::pair<std::string, JSONValue>> assetInsertions() const {
        std::vector<std::pair<std::string, JSONValue>> insertions;
        for (const SceneTransferAssetPlan& asset : assets) {
            if (const JSONValue* value = asset.outcome.insertedValue())
                insertions.emplace_back(asset.id, *value);
        }
        return insertions;
    }

    bool operator==(const SceneTransferPlan&) const = default;
};

} // namespace vantiro
