/*
 * Groups are formed and dissolved in two stages: functions that read a snapshot and return changed
 * copies of elements, then group and ungroup, which put those copies into the scene. Forming goes
 * from groupableMembers through formation to one installation of the whole rearranged list;
 * dissolving goes from ungroupTarget through carriers and dissolution to one replacement per
 * element. An empty optional inside a successful result means there was nothing to do, which
 * callers must tell apart from an error. An element's group identifiers run from innermost to
 * outermost, and the insertion point and the ungroup target both depend on that order.
 */
#include "DrawModel/Relationships/Groups/GroupMutation.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vantiro {

namespace {

// The filter carriers applies: an element of an unsupported kind keeps its group identifiers when
// the group is dissolved.
bool isSupported(const Element& element) {
    return element.kind().which() != ElementKind::Case::unsupported;
}

// The element's relationships with every entry of the group removed, the other entries in their order.
ElementRelationships withoutGroup(const Element& element, const GroupID& group) {
    ElementRelationships relationships = element.common().relationships;
    std::erase(relationships.groupIDs, group);
    return relationships;
}

} // namespace

namespace GroupMutation {

std::optional<Selection> groupableMembers(const Selection& selection, const SceneSnapshot& snapshot) {
    if (selection.size() < 2)
        return std::nullopt;
    BoundLabels labels(snapshot);
    Selection chosen;
    std::vector<const Element*> chosenElements;
    for (const Element& element : snapshot.elements) {
        if (selection.contains(element.id()) && GroupMembership::isEligible(element) &&
            !labels.isBoundLabel(element)) {
            chosen.insert(element.id());
            chosenElements.push_back(&element);
        }
    }
    // Counted before labels are added, so a selected container together with its own selected
    // label counts as one and cannot form a group.
    if (chosen.size() < 2)
        return std::nullopt;

    // Labels join a group only with their containers.
    Selection extended = chosen;
    for (const Element* element : chosenElements) {
        if (std::optional<Element> label = labels.boundText(*element))
            extended.insert(label->id());
    }
    // The labels added above have not been tested for eligibility, so the extended set is filtered
    // once more; the chosen elements pass a second time.
    Selection members;
    for (const Element& element : snapshot.elements) {
        if (extended.contains(element.id()) && GroupMembership::isEligible(element))
            members.insert(element.id());
    }

    // Only an exact match of the whole set blocks grouping. If A and B share a group that also
    // holds C, the sets {A, B, C} and {A, B} differ, so A and B can still form a group of their
    // own.
    for (const GroupID& group : GroupMembership::sharedGroups(members, snapshot)) {
        Selection existing;
        for (const Element& member : GroupMembership::eligibleMembers(group, snapshot))
            existing.insert(member.id());
        if (existing == members)
            return std::nullopt;
    }
    return members;
}

std::expected<std::optional<GroupFormation>, GroupMutationError>
formation(const Selection& selection, const std::optional<GroupID>& focusedGroup,
          const SceneSnapshot& snapshot, const ElementProviders& providers) {
    std::optional<Selection> members = groupableMembers(selection, snapshot);
    if (!members)
        return std::nullopt;
    // Drawn after the members are settled, so a selection with nothing to group uses up no
    // identifier.
    std::optional<GroupID> group = GroupID::fromRawValue(providers.ids.makeID().rawValue());
    if (!group)
        return std::unexpected(GroupMutationErrorKind::identityAllocationFailed);

    const ElementList& elements = snapshot.elements;
    std::vector<bool> isMember(elements.size(), false);
    std::vector<Element> updated;
    // The 0 is only a starting value: members holds at least two elements of this same snapshot,
    // so the loop below sets it.
    std::size_t topmost = 0;
    for (std::size_t position = 0; position < elements.size(); ++position) {
        const Element& element = elements[position];
        if (!members->contains(element.id()))
            continue;
        ElementRelationships relationships = element.common().relationships;
        std::vector<GroupID>& groups = relationships.groupIDs;
        // Directly inside the focused group where the member lists it, otherwise outermost.
        auto insertion = groups.end();
        // The search answers end() for a member that does not list the focused group, which is
        // already the outermost place. Groups [a, b] with b focused become [a, new, b]; with
        // nothing focused they become [a, b, new].
        if (focusedGroup)
            insertion = std::find(groups.begin(), groups.end(), *focusedGroup);
        groups.insert(insertion, *group);
        updated.push_back(VANTIRO_TRY(ElementMutation::replaceRelationships(
            element, std::move(relationships), providers.clock, providers.random)));
        isMember[position] = true;
        topmost = position;
    }

    // Three runs make up the new order: non-members below the topmost member, the updated members,
    // then everything above. For A B C D E with members B and D, topmost is 3 and the result is A
    // C B D E.
    std::vector<Element> rearranged;
    rearranged.reserve(elements.size());
    for (std::size_t position = 0; position < topmost; ++position) {
        if (!isMember[position])
            rearranged.push_back(elements[position]);
    }
    std::move(updated.begin(), updated.end(), std::back_inserter(rearranged));
    // Nothing above topmost is a member, so these need no check.
    for (std::size_t position = topmost + 1; position < elements.size(); ++position)
        rearranged.push_back(elements[position]);

    return GroupFormation{std::move(*group), std::move(rearranged), std::move(*members)};
}

std::expected<std::optional<GroupID>, GroupMutationError> group(const Selection& selection,
                                                                const std::optional<GroupID>& focusedGroup,
                                                                Scene& scene,
                                                                const ElementProviders& providers) {
    // Every member's edit is computed before the scene is touched, so a failing edit leaves it as
    // it was.
    std::optional<GroupFormation> formed =
        VANTIRO_TRY(formation(selection, focusedGroup, scene.snapshot(), providers));
    if (!formed)
        return std::nullopt;
    VANTIRO_TRY(scene.installRearranged(std::move(formed->elements), formed->members, providers.clock,
                                        providers.random));
    return std::move(formed->group);
}

std::optional<GroupID> ungroupTarget(const Selection& selection, const std::optional<GroupID>& focusedGroup,
                                     const SceneSnapshot& snapshot) {
    const std::vector<GroupID> shared = GroupMembership::sharedGroups(selection, snapshot);
    if (shared.empty())
        return std::nullopt;
    // The size stands for no focus among the shared groups, so that stepping back one place lands
    // on the outermost. With shared [a, b, c], no focus gives 3 and picks c, focus on c gives 2
    // and picks b, and focus on a gives 0 and picks nothing.
    std::size_t focusedAt = shared.size();
    if (focusedGroup) {
        const auto found = std::find(shared.begin(), shared.end(), *focusedGroup);
        if (found != shared.end())
            focusedAt = static_cast<std::size_t>(found - shared.begin());
    }
    // The focused group itself is not dissolved from inside.
    if (focusedAt == 0)
        return std::nullopt;
    return shared[focusedAt - 1];
}

// GroupRepair strips its undersized groups through this same list, so a change to the conditions
// here alters both ungrouping and repair.
std::vector<Element> carriers(const GroupID& group, const SceneSnapshot& snapshot) {
    std::vector<Element> found;
    for (const Element& element : snapshot.elements) {
        if (!element.common().isDeleted && isSupported(element) && GroupMembership::lists(element, group))
            found.push_back(element);
    }
    return found;
}

std::expected<std::optional<GroupDissolution>, ElementMutationError>
dissolution(const Selection& selection, const std::optional<GroupID>& focusedGroup,
            const SceneSnapshot& snapshot, const ClockProvider& clock, const RandomProvider& random) {
    std::optional<GroupID> target = ungroupTarget(selection, focusedGroup, snapshot);
    if (!target)
        return std::nullopt;
    GroupDissolution dissolved{*target, {}};
    // Starts from the carriers, not the selection, so members that were not selected lose the
    // group too. The first failing edit ends the computation and discards the copies made so far.
    for (const Element& carrier : carriers(*target, snapshot)) {
        dissolved.members.push_back(VANTIRO_TRY(
            ElementMutation::replaceRelationships(carrier, withoutGroup(carrier, *target), clock, random)));
    }
    return dissolved;
}

std::expected<std::optional<GroupDissolution>, ElementMutationError>
dissolution(const Selection& selection, const std::optional<GroupID>& focusedGroup,
            const SceneSnapshot& snapshot, const ElementProviders& providers) {
    return dissolution(selection, focusedGroup, snapshot, providers.clock, providers.random);
}

std::expected<std::optional<GroupID>, GroupMutationError> ungroup(const Selection& selection,
                                                                  const std::optional<GroupID>& focusedGroup,
                                                                  Scene& scene,
                                                                  const ElementProviders& providers) {
    std::optional<GroupDissolution> dissolved =
        VANTIRO_TRY(dissolution(selection, focusedGroup, scene.snapshot(), providers));
    if (!dissolved)
        return std::nullopt;
    // All edits have succeeded by now, so only a replacement can still fail. The loop moves the
    // members out, and just the group identifier is read afterwards.
    for (Element& member : dissolved->members)
        VANTIRO_TRY(scene.replace(std::move(member), providers));
    return std::move(dissolved->group);
}

} // namespace GroupMutation

} // namespace vantiro
