// What the select tool may select: live, unlocked elements of a supported kind that are not bound labels
// (labels are reached through their containers); every such element for Select All, Duplicate and the
// grouping commands; how a click on an element grows to the members of its group; and which handle a press
// on a handle region activates.
#pragma once

#include "DrawEditor/Handles/HandleHitRegion.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_set>

namespace vantiro {

struct SelectionHandleLayout;

namespace SelectionPolicy {
bool isSelectable(const Element& element, const SceneSnapshot& snapshot);
// The same, with the labels asked of the element's snapshot: for many elements of one snapshot.
bool isSelectable(const Element& element, BoundLabels& labels);
// One pass over the scene, however many labels it holds.
std::unordered_set<ElementID> selectableIDs(const SceneSnapshot& snapshot);
// The selectable members of the group a click on the element selects (inside the focused group, only the
// groups nested in it count), else the element alone.
std::unordered_set<ElementID> groupExpandedIDs(const Element& element, const SceneSnapshot& snapshot,
                                               const std::optional<GroupID>& focusedGroup);
// The handle a press on a region of that kind drags: a box kind on a box, an endpoint kind on a line's
// endpoints, the rotation handle when the layout has one; none for a kind the layout does not show.
std::optional<SelectionPressedHandle> pressedHandle(SelectionHandleKind kind,
                                                    const SelectionHandleLayout& layout);
} // namespace SelectionPolicy

} // namespace vantiro
