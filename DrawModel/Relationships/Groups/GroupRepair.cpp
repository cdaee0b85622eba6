/*
 * Finds groups that a change has left too small and computes the elements without them.
 * touchedGroups compares an element's state before and after, the stale functions narrow such a
 * set to undersized groups, and removingGroup returns edited copies for one of them. Nothing here
 * writes to a scene: the caller applies the copies, and passes a fresh snapshot if a later removal
 * is to see an earlier one.
 */
#include "DrawModel/Relationships/Groups/GroupRepair.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"
#include "DrawModel/Relationships/Groups/GroupMutation.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>

namespace vantiro {

namespace {

// An absent, deleted or label state yields the empty set, so creation, deletion and becoming a
// label all appear as entering or leaving every listed group. The set also folds repeated
// identifiers into one.
GroupRepair::GroupSet groupSet(const Element* state, BoundLabels& labels) {
    if (state == nullptr || state->common().isDeleted || labels.isBoundLabel(*state))
        return {};
    const std::vector<GroupID>& groups = state->common().relationships.groupIDs;
    return GroupRepair::GroupSet(groups.begin(), groups.end());
}

} // namespace

namespace GroupRepair {

GroupSet touchedGroups(const std::optional<Element>& before, const SceneSnapshot& beforeSnapshot,
                       const std::optional<Element>& after, const SceneSnapshot& afterSnapshot) {
    BoundLabels beforeLabels(beforeSnapshot);
    BoundLabels afterLabels(afterSnapshot);
    return touchedGroups(before ? &*before : nullptr, beforeLabels, after ? &*after : nullptr, afterLabels);
}

GroupSet touchedGroups(const Element* before, BoundLabels& beforeLabels, const Element* after,
                       BoundLabels& afterLabels) {
    // The two loops build the symmetric difference: {a, b} before and {b, c} after give {a, c},
    // while b is left out because the element lists it in both states.
    const GroupSet beforeGroups = groupSet(before, beforeLabels);
    const GroupSet afterGroups = groupSet(after, afterLabels);
    GroupSet touched;
    for (const GroupID& group : beforeGroups) {
        if (!afterGroups.contains(group))
            touched.insert(group);
    }
    for (const GroupID& group : afterGroups) {
        if (!beforeGroups.contains(group))
            touched.insert(group);
    }
    return touched;
}

bool isUndersizedGroup(const GroupID& group, const SceneSnapshot& snapshot) {
    return GroupMembership::members(group, snapshot).size() < 2;
}

GroupSet staleGroups(const GroupSet& among, const SceneSnapshot& snapshot) {
    GroupSet stale;
    for (const GroupID& group : among) {
        if (isUndersizedGroup(group, snapshot))
            stale.insert(group);
    }
    return stale;
}

// A hash set has no dependable iteration order, so sorting by text makes the sequence the same for
// equal sets.
std::vector<GroupID> sortedStaleGroups(const GroupSet& among, const SceneSnapshot& snapshot) {
    const GroupSet stale = staleGroups(among, snapshot);
    std::vector<GroupID> sorted(stale.begin(), stale.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const GroupID& a, const GroupID& b) { return a.rawValue() < b.rawValue(); });
    return sorted;
}

std::expected<std::vector<Element>, ElementMutationError> removingGroup(const GroupID& group,
                                                                        const SceneSnapshot& from,
                                                                        const ClockProvider& clock,
                                                                        const RandomProvider& random) {
    std::vector<Element> updated;
    // The carriers include bound labels, so a label that groupSet ignores still loses the
    // identifier here.
    for (const Element& carrier : GroupMutation::carriers(group, from)) {
        ElementRelationships relationships = carrier.common().relationships;
        // Erases all equal entries; removing just the first would leave an element with a repeated
        // identifier in the group.
        std::erase(relationships.groupIDs, group);
        updated.push_back(VANTIRO_TRY(
            ElementMutation::replaceRelationships(carrier, std::move(relationships), clock, random)));
    }
    return updated;
}

std::expected<std::vector<Element>, ElementMutationError>
removingGroup(const GroupID& group, const SceneSnapshot& from, const ElementProviders& providers) {
    return removingGroup(group, from, providers.clock, providers.random);
}

} // namespace GroupRepair

} // namespace vantiro
