// An element's links to others: the groups it belongs to (in stored order, newest last), the frame that
// contains it, and the back-references to the arrows and label bound to it. An absent back-reference list
// and an empty one are different values, and both survive a load and save.
#pragma once

#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Element/Records/BoundElement.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <vector>

namespace vantiro {

struct ElementRelationships {
    std::vector<GroupID> groupIDs;
    std::optional<ElementID> frameID;
    std::optional<std::vector<BoundElement>> boundElements;

    // No groups, no frame and no back-reference list at all; where new elements start.
    static ElementRelationships empty() { return {}; }

    bool operator==(const ElementRelationships&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementRelationships> {
    std::size_t operator()(const vantiro::ElementRelationships& relationships) const {
        return vantiro::detail::ModelHash::of(relationships.groupIDs, relationships.frameID,
                                              relationships.boundElements);
    }
};
