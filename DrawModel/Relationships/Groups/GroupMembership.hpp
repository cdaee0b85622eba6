// Who belongs to a group, which groups a selection shares, which group a click selects and which group a
// selection lies inside. A group is no stored object: it is a GroupID listed in the groupIDs of its
// elements (innermost first, outermost last) and vanishes when no element lists it. Every query scans the
// snapshot's elements; none keeps an index.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace GroupMembership {

// Not deleted, not locked and of a supported kind.
bool isEligible(const Element& element);

// At least one entry of the element's groupIDs is the group.
bool lists(const Element& element, const GroupID& group);

// The three member lists, each in snapshot order: eligible elements listing the group, bound labels
// included; the same without bound labels (what a click selects); and every element that is not deleted,
// lists the group and is not a bound label, locked and unsupported ones included (what the commit-time
// repair counts).
std::vector<Element> eligibleMembers(const GroupID& group, const SceneSnapshot& snapshot);
std::vector<Element> selectableMembers(const GroupID& group, const SceneSnapshot& snapshot);
std::vector<Element> members(const GroupID& group, const SceneSnapshot& snapshot);

// A group "with at least 2 members" everywhere but the commit-time repair means 2 eligible members.
bool hasFewerThanTwoEligibleMembers(const GroupID& group, const SceneSnapshot& snapshot);

// The groups of the lowest selected element (deleted and locked ones are collected too) that have at
// least 2 eligible members and that every selected element lists, innermost first.
std::vector<GroupID> sharedGroups(const std::unordered_set<ElementID>& selection,
                                  const SceneSnapshot& snapshot);

// The outermost group of the element with at least 2 eligible members; inside a focused group that the
// element lists, only the groups nested in it are candidates. None: the element is selected alone.
std::optional<GroupID> selectionGroup(const Element& element, const std::optional<GroupID>& focusedGroup,
                                      const SceneSnapshot& snapshot);
std::optional<GroupID> outermostGroup(const Element& element, const SceneSnapshot& snapshot);

// The innermost shared group of which the selection holds only a part of the selectable members. A
// selection that is exactly one whole group is not inside it.
std::optional<GroupID> focusedGroup(const std::unordered_set<ElementID>& selection,
                                    const SceneSnapshot& snapshot);

} // namespace GroupMembership

} // namespace vantiro
