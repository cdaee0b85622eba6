// What the select tool may select: live, unlocked elements of a supported kind that are not bound labels
// (labels are reached through their containers); every such element for Select All, Duplicate and the
// grouping commands; and how a click on an element grows to the members of its group.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_set>

namespace vantiro {

namespace SelectionPolicy {
bool isSelectable(const Element& element, const SceneSnapshot& snapshot);
// One pass over the scene, however many labels it holds.
std::unordered_set<ElementID> selectableIDs(const SceneSnapshot& snapshot);
// The selectable members of the group a click on the element selects (inside the focused group, only the
// groups nested in it count), else the element alone.
std::unordered_set<ElementID> groupExpandedIDs(const Element& element, const SceneSnapshot& snapshot,
                                               const std::optional<GroupID>& focusedGroup);
} // namespace SelectionPolicy

} // namespace vantiro
