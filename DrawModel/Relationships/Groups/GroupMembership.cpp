/*
 * Answers group questions by walking the snapshot in order and testing each element's own state
 * and group list, with bound labels set aside where they must not count as members. The count of
 * eligible members is the gate: a group with fewer than two is neither shared by a selection nor
 * chosen for an element. The focused group is picked from the shared groups and can in turn limit
 * which groups are candidates for an element.
 */
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"

#include "DrawModel/Relationships/Groups/BoundLabels.hpp"

#include <algorithm>

namespace vantiro {

namespace GroupMembership {

bool isEligible(const Element& element) {
    const ElementCommon& common = element.common();
    return !common.isDeleted && !common.locked && element.kind().which() != ElementKind::Case::unsupported;
}

bool lists(const Element& element, const GroupID& group) {
    const std::vector<GroupID>& groups = element.common().relationships.groupIDs;
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

std::vector<Element> eligibleMembers(const GroupID& group, const SceneSnapshot& snapshot) {
    std::vector<Element> found;
    for (const Element& element : snapshot.elements) {
        if (isEligible(element) && lists(element, group))
            found.push_back(element);
    }
    return found;
}

std::vector<Element> selectableMembers(const GroupID& group, const SceneSnapshot& snapshot) {
    // One object serves the whole walk, so its lookup count and index carry over from element to
    // element.
    BoundLabels labels(snapshot);
    std::vector<Element> found;
    for (const Element& element : snapshot.elements) {
        // The label test stands last because it may need a lookup; elements outside the group
        // never reach it.
        if (isEligible(element) && lists(element, group) && !labels.isBoundLabel(element))
            found.push_back(element);
    }
    return found;
}

std::vector<Element> members(const GroupID& group, const SceneSnapshot& snapshot) {
    BoundLabels labels(snapshot);
    std::vector<Element> found;
    for (const Element& element : snapshot.elements) {
        if (!element.common().isDeleted && lists(element, group) && !labels.isBoundLabel(element))
            found.push_back(element);
    }
    return found;
}

bool hasFewerThanTwoEligibleMembers(const GroupID& group, const SceneSnapshot& snapshot) {
    int count = 0;
    for (const Element& element : snapshot.elements) {
        // The count rises only for elements that pass both tests, and the walk stops at the
        // second. A bound label that lists the group counts too.
        if (isEligible(element) && lists(element, group) && ++count == 2)
            return false;
    }
    return true;
}

std::vector<GroupID> sharedGroups(const std::unordered_set<ElementID>& selection,
                                  const SceneSnapshot& snapshot) {
    // Walking the snapshot rather than the set puts the lowest element first and drops identifiers
    // that the snapshot does not hold.
    std::vector<const Element*> collected;
    if (!selection.empty()) {
        for (const Element& element : snapshot.elements) {
            if (selection.contains(element.id()))
                collected.push_back(&element);
        }
    }
    std::vector<GroupID> shared;
    if (collected.empty())
        return shared;
    // A shared group must be listed by every collected element, so the first one's list already
    // holds all candidates, and its order becomes the order of the result.
    for (const GroupID& group : collected.front()->common().relationships.groupIDs) {
        if (hasFewerThanTwoEligibleMembers(group, snapshot))
            continue;
        const bool everyListsIt = std::all_of(collected.begin(), collected.end(),
                                              [&](const Element* element) { return lists(*element, group); });
        if (everyListsIt)
            shared.push_back(group);
    }
    return shared;
}

std::optional<GroupID> selectionGroup(const Element& element, const std::optional<GroupID>& focusedGroup,
                                      const SceneSnapshot& snapshot) {
    const std::vector<GroupID>& groups = element.common().relationships.groupIDs;
    auto candidatesEnd = groups.end();
    // For groups a, b, c with c focused, the candidates are b and then a; with a focused there are
    // none. A focused group the element does not list leaves all three as candidates.
    if (focusedGroup)
        candidatesEnd = std::find(groups.begin(), groups.end(), *focusedGroup);
    // From the outermost candidate inwards.
    for (auto candidate = candidatesEnd; candidate != groups.begin();) {
        --candidate;
        if (!hasFewerThanTwoEligibleMembers(*candidate, snapshot))
            return *candidate;
    }
    return std::nullopt;
}

std::optional<GroupID> outermostGroup(const Element& element, const SceneSnapshot& snapshot) {
    return selectionGroup(element, std::nullopt, snapshot);
}

std::optional<GroupID> focusedGroup(const std::unordered_set<ElementID>& selection,
                                    const SceneSnapshot& snapshot) {
    if (selection.empty())
        return std::nullopt;
    // With members A, B and C, selecting A and B returns this group, while selecting all three
    // moves on to the next shared group outwards.
    for (const GroupID& group : sharedGroups(selection, snapshot)) {
        const std::vector<Element> selectable = selectableMembers(group, snapshot);
        // Bound labels are not among the selectable members, so an unselected label does not make
        // a selection partial. Locked members are left out as well.
        const bool whollySelected =
            std::all_of(selectable.begin(), selectable.end(),
                        [&](const Element& member) { return selection.contains(member.id()); });
        if (!whollySelected)
            return group;
    }
    return std::nullopt;
}

} // namespace GroupMembership

} // namespace vantiro
