// Keeps a group from outliving its membership: after a transaction the store finds the groups its changed
// elements entered or left, picks those left with fewer than two members, and strips them, one after the
// other, from every element that still carries them. Groups the transaction did not touch are not
// examined, and deleted elements keep their group identifiers.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/GroupID.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace GroupRepair {

using GroupSet = std::unordered_set<GroupID>;

// The groups exactly one of the two states lists. A state counts only when present, not deleted and
// not a bound label in its own snapshot; an element created or deleted touches all its groups.
GroupSet touchedGroups(const std::optional<Element>& before, const SceneSnapshot& beforeSnapshot,
                       const std::optional<Element>& after, const SceneSnapshot& afterSnapshot);
// The same, asking one BoundLabels per snapshot: a commit asks about every element it changed, and one
// BoundLabels shared by all the questions answers them in linear time overall.
GroupSet touchedGroups(const Element* before, BoundLabels& beforeLabels, const Element* after,
                       BoundLabels& afterLabels);

// Fewer than 2 members as the repair counts them: not deleted, listing the group, not a bound label;
// locked and unsupported elements count.
bool isUndersizedGroup(const GroupID& group, const SceneSnapshot& snapshot);

// The undersized candidates, every one tested against the same snapshot.
GroupSet staleGroups(const GroupSet& among, const SceneSnapshot& snapshot);
// The same in ascending order of their identifier text, the order in which the store removes them.
std::vector<GroupID> sortedStaleGroups(const GroupSet& among, const SceneSnapshot& snapshot);

// Every carrier of the group without it (every entry of it), in snapshot order, each under the version
// rule; empty when nothing carries the group.
std::expected<std::vector<Element>, ElementMutationError> removingGroup(const GroupID& group,
                                                                        const SceneSnapshot& from,
                                                                        const ClockProvider& clock,
                                                                        const RandomProvider& random);
std::expected<std::vector<Element>, ElementMutationError>
removingGroup(const GroupID& group, const SceneSnapshot& from, const ElementProviders& providers);

} // namespace GroupRepair

} // namespace vantiro
