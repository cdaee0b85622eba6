// The fresh identities of one transfer: each source element and each source group mapped to a new
// identifier. Links among transferred elements follow these maps; links to anything not in them are cut.
#pragma once

#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_map>

namespace vantiro {

struct SceneTransferIdentities {
    std::unordered_map<ElementID, ElementID> elementIDs;
    std::unordered_map<GroupID, GroupID> groupIDs;

    // The new identifier of a reference: none when the reference is absent or points outside the
    // transfer.
    std::optional<ElementID> mappedElementID(const std::optional<ElementID>& id) const {
        if (!id)
            return std::nullopt;
        const auto found = elementIDs.find(*id);
        if (found == elementIDs.end())
            return std::nullopt;
        return found->second;
    }

    bool operator==(const SceneTransferIdentities&) const = default;
};

} // namespace vantiro
