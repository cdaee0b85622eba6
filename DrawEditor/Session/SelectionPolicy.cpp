/*
 * Decides which elements can be selected, widens a click to a group, and translates a pressed
 * handle into the form a drag works with. The two isSelectable overloads share the element's own
 * conditions but recognise bound labels differently: one consults the snapshot's linkage for a
 * single element, the other a BoundLabels object that selectableIDs keeps for its whole pass.
 * groupExpandedIDs leaves both group choice and membership to GroupMembership, and pressedHandle
 * depends on the layout alone.
 */
#include "DrawEditor/Session/SelectionPolicy.hpp"

#include "DrawEditor/Handles/SelectionHandleKinds.hpp"
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"

namespace vantiro {

namespace SelectionPolicy {

namespace {
// Deleted, locked and unsupported elements are never selectable.
bool passesOwnConditions(const Element& element) {
    const ElementCommon& common = element.common();
    return !common.isDeleted && !common.locked && element.kind().which() != ElementKind::Case::unsupported;
}
} // namespace

bool isSelectable(const Element& element, const SceneSnapshot& snapshot) {
    if (!passesOwnConditions(element))
        return false;
    // Only text can be a bound label, so other kinds are accepted without looking up a container.
    if (element.kind().asText() == nullptr)
        return true;
    return !BoundTextLink::hasContainer(element, SnapshotLinkage(snapshot));
}

// The labels must come from the same snapshot as the element, and one object is meant to serve
// many calls.
bool isSelectable(const Element& element, BoundLabels& labels) {
    return passesOwnConditions(element) && !labels.isBoundLabel(element);
}

std::unordered_set<ElementID> selectableIDs(const SceneSnapshot& snapshot) {
    BoundLabels labels(snapshot);
    std::unordered_set<ElementID> ids;
    ids.reserve(snapshot.elements.size());
    for (const Element& element : snapshot.elements)
        if (isSelectable(element, labels))
            ids.insert(element.id());
    return ids;
}

std::unordered_set<ElementID> groupExpandedIDs(const Element& element, const SceneSnapshot& snapshot,
                                               const std::optional<GroupID>& focusedGroup) {
    if (const std::optional<GroupID> group =
            GroupMembership::selectionGroup(element, focusedGroup, snapshot)) {
        std::unordered_set<ElementID> members;
        for (const Element& member : GroupMembership::selectableMembers(*group, snapshot))
            members.insert(member.id());
        // A group without selectable members falls through to the element alone, so the result is
        // never empty. Otherwise the clicked element is included only if it is among those
        // members.
        if (!members.empty())
            return members;
    }
    // This fallback does not test isSelectable, so a locked element would be returned too.
    return {element.id()};
}

std::optional<SelectionPressedHandle> pressedHandle(SelectionHandleKind kind,
                                                    const SelectionHandleLayout& layout) {
    // Rotation is settled first because it does not depend on whether the layout is a box or a
    // line, only on the layout having a rotation handle.
    if (kind == SelectionHandleKind::rotation) {
        if (!layout.rotation)
            return std::nullopt;
        return SelectionPressedHandle::rotation();
    }
    if (layout.boxLayout() != nullptr) {
        if (const std::optional<SelectionBoxHandleKind> box = boxHandleKind(kind))
            return SelectionPressedHandle::box(*box);
        // A box layout ends the search here, so a line endpoint kind pressed on a box gives none.
        return std::nullopt;
    }
    if (layout.linearLayout() != nullptr) {
        if (const std::optional<LinearEndpoint> endpoint = linearEndpoint(kind))
            return SelectionPressedHandle::endpoint(*endpoint);
    }
    return std::nullopt;
}

} // namespace SelectionPolicy

} // namespace vantiro
