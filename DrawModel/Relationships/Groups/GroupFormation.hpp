// The results of forming and of dissolving a group over a snapshot, before a scene takes them: the new
// group with the scene's complete rearranged element list, or the dissolved group with its former
// carriers, each without it.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <unordered_set>
#include <vector>

namespace vantiro {

struct GroupFormation {
    GroupID group;
    // Every element of the scene, the members updated and gathered below the topmost one.
    std::vector<Element> elements;
    std::unordered_set<ElementID> members;

    bool operator==(const GroupFormation&) const = default;
};

struct GroupDissolution {
    GroupID group;
    // Every carrier of the group in snapshot order, each without the group.
    std::vector<Element> members;

    bool operator==(const GroupDissolution&) const = default;
};

} // namespace vantiro
