/*
 * Tests forming and dissolving groups. groupableMembers reduces a selection to the elements that
 * may join, or to nothing; formation works on a snapshot and returns the new group, its members
 * and the reordered elements, while group changes a Scene and advances its revision. ungroupTarget
 * picks the group that ungroup then strips from its carriers. The results of group, formation and
 * ungroup have an outer layer for errors and an inner one that is empty when there is nothing to
 * do. Recording providers show which identifiers, nonces and times were drawn.
 */
#include "DrawModel/Relationships/Groups/GroupMutation.hpp"

#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"
#include "tests/DrawModel/Relationships/GroupTransferTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

using namespace GroupTransferTest;

namespace {

// The result is dereferenced unchecked, so the elements must make a scene that fromSnapshot
// accepts; the callers here give every element an index key, in ascending order.
Scene sceneOf(std::vector<Element> elements) {
    return *Scene::fromSnapshot(snapshot(std::move(elements)));
}

// The reference points into the given vector, which has to outlive it.
const Element& find(const std::vector<Element>& elements, const std::string& name) {
    for (const Element& element : elements) {
        if (element.id().rawValue() == name)
            return element;
    }
    throw std::logic_error("no such element");
}

// An unordered set has no fixed iteration order, so the names are sorted before they are compared.
// Nullopt is kept apart from an empty list, because it is how a selection that cannot be grouped
// is reported.
std::optional<std::vector<std::string>> sortedIDs(const std::optional<std::unordered_set<ElementID>>& set) {
    if (!set)
        return std::nullopt;
    std::vector<std::string> raws;
    for (const ElementID& member : *set)
        raws.push_back(member.rawValue());
    std::sort(raws.begin(), raws.end());
    return raws;
}

} // namespace

TEST(GroupMutation, GroupableMembers) {
    // R with its label T; W with its locked label V; a group g of exactly A and B; X free; K locked; D
    // deleted; M a label whose container N is not selected.
    const SceneSnapshot scene = snapshot({
        labelled(rectangle("R"), "T"),
        text("T", "R"),
        labelled(rectangle("W"), "V"),
        locked(text("V", "W")),
        rectangle("A", groups({"g"})),
        rectangle("B", groups({"g"})),
        rectangle("X"),
        locked(rectangle("K")),
        deleted(rectangle("D")),
        labelled(rectangle("N"), "M"),
        text("M", "N"),
    });
    struct Case {
        const char* label;
        std::unordered_set<ElementID> selection;
        std::optional<std::vector<std::string>> expected;
    };
    // At least two elements must remain, and a container with its label counts as one: R and T
    // give nothing, while R and X give three members because T is brought along. M without its
    // container drops out and leaves X alone. A and B are refused because they already make up g,
    // but adding X makes a new set.
    const Case cases[] = {
        {"a rectangle and its label are one element", ids({"R", "T"}), std::nullopt},
        {"exactly the members of an existing group", ids({"A", "B"}), std::nullopt},
        {"an existing group and one more element", ids({"A", "B", "X"}),
         std::vector<std::string>{"A", "B", "X"}},
        {"a container brings its label", ids({"R", "X"}), std::vector<std::string>{"R", "T", "X"}},
        {"a locked label stays behind", ids({"W", "X"}), std::vector<std::string>{"W", "X"}},
        {"locked and deleted elements do not count", ids({"X", "K", "D"}), std::nullopt},
        {"a label joins only with its container", ids({"M", "X"}), std::nullopt},
        {"a label with a selected container joins once", ids({"N", "M", "X"}),
         std::vector<std::string>{"M", "N", "X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sortedIDs(GroupMutation::groupableMembers(c.selection, scene)), c.expected);
    }
}

TEST(GroupMutation, GroupingGathersMembersBelowTheTopmostAndRepairsTheirKeys) {
    Scene scene = sceneOf({
        withKey(rectangle("A"), "a0"),
        withKey(rectangle("X"), "a1"),
        withKey(rectangle("B"), "a2"),
        withKey(rectangle("Y"), "a3"),
    });
    RecordingProviders recording;
    const auto grouped = GroupMutation::group(ids({"A", "B"}), std::nullopt, scene, recording.providers);
    ASSERT_TRUE(grouped.has_value());
    ASSERT_TRUE(grouped->has_value());
    EXPECT_EQ((*grouped)->rawValue(), "new-1");

    const std::vector<Element> after = scene.snapshot().elements.toVector();
    // B is the topmost member and holds its place, while A is lifted over X to sit right below it.
    // With its old key a0, A would sort before X at a1, so its key has to be renewed for the order
    // check below to pass.
    EXPECT_EQ(idsOf(after), (std::vector<std::string>{"X", "A", "B", "Y"}));
    // Adding the group, moving A and repairing its key count as one change of the scene.
    EXPECT_EQ(scene.revision().rawValue, 1u);
    for (const char* member : {"A", "B"}) {
        SCOPED_TRACE(member);
        EXPECT_EQ(rawGroups(find(after, member).common().relationships.groupIDs),
                  std::vector<std::string>{"new-1"});
        EXPECT_GT(find(after, member).common().version, 7);
    }
    // X is passed by A but joins nothing, so it keeps version 7, the value the test elements start
    // with.
    EXPECT_EQ(find(after, "X").common().version, 7);
    EXPECT_TRUE(SceneOrdering::hasValidIndexOrder(after));
    EXPECT_EQ(*scene.position(id("A")), 1u);
}

TEST(GroupMutation, NewGroupGoesDirectlyInsideTheFocusedGroupOrOutermost) {
    const SceneSnapshot scene = snapshot({
        rectangle("A", groups({"g1", "f", "h"})),
        rectangle("B", groups({"f", "h"})),
        rectangle("C", groups({"f", "h"})),
        rectangle("X"),
    });
    RecordingProviders recording;
    const auto formed =
        GroupMutation::formation(ids({"A", "B", "X"}), group("f"), scene, recording.providers);
    ASSERT_TRUE(formed.has_value());
    ASSERT_TRUE(formed->has_value());
    const GroupFormation& formation = **formed;
    EXPECT_EQ(formation.group.rawValue(), "new-1");
    // The new entry goes right before the focused f, so [g1, f, h] becomes [g1, new-1, f, h]. X
    // does not list f, so the new group becomes its outermost, and here its only one.
    EXPECT_EQ(rawGroups(find(formation.elements, "A").common().relationships.groupIDs),
              (std::vector<std::string>{"g1", "new-1", "f", "h"}));
    EXPECT_EQ(rawGroups(find(formation.elements, "X").common().relationships.groupIDs),
              std::vector<std::string>{"new-1"});
    // X is the topmost member, so A and B are gathered below it and C ends up at the bottom. C is
    // moved past but not stamped: the calls checked below are one identifier and three pairs, one
    // pair for each member.
    EXPECT_EQ(idsOf(formation.elements), (std::vector<std::string>{"C", "A", "B", "X"}));
    EXPECT_EQ(formation.members, ids({"A", "B", "X"}));
    // One identifier, then each member's nonce and time.
    EXPECT_EQ(recording.calls(),
              (std::vector<std::string>{"id", "random", "clock", "random", "clock", "random", "clock"}));
}

TEST(GroupMutation, NothingGroupableDrawsNoIdentifierAndLeavesTheSceneAlone) {
    Scene scene = sceneOf({withKey(rectangle("A"), "a0"), withKey(locked(rectangle("B")), "a1")});
    RecordingProviders recording;
    // The locked B drops out, which leaves A alone. That is a success with an empty inner result,
    // not an error.
    const auto grouped = GroupMutation::group(ids({"A", "B"}), std::nullopt, scene, recording.providers);
    ASSERT_TRUE(grouped.has_value());
    EXPECT_FALSE(grouped->has_value());
    EXPECT_TRUE(recording.calls().empty());
    EXPECT_EQ(scene.revision().rawValue, 0u);
}

TEST(GroupMutation, VersionOverflowOfAMemberLeavesTheSceneUnchanged) {
    // Only B is at the highest version, and A could still be changed. The call has to fail as a
    // whole, with the revision left at 0, or A would end up in a group without B.
    ElementCommon fields = common("B");
    fields.version = std::numeric_limits<std::int64_t>::max();
    fields.index = FractionalIndex::make("a1");
    Scene scene = sceneOf({withKey(rectangle("A"), "a0"), Element(fields, ElementKind::rectangle(), {})});
    RecordingProviders recording;
    const auto grouped = GroupMutation::group(ids({"A", "B"}), std::nullopt, scene, recording.providers);
    ASSERT_FALSE(grouped.has_value());
    EXPECT_EQ(grouped.error(), GroupMutationError(ElementMutationError::versionOverflow));
    EXPECT_EQ(scene.revision().rawValue, 0u);
}

TEST(GroupMutation, UngroupTargetRespectsTheFocusedGroup) {
    const SceneSnapshot scene = snapshot({
        rectangle("A", groups({"g1", "g2", "g3"})),
        rectangle("B", groups({"g1", "g2", "g3"})),
    });
    struct Case {
        const char* label;
        std::optional<std::string> focused;
        std::optional<std::string> expected;
    };
    // The shared groups are [g1, g2, g3], innermost first. Focus on g3 picks its inner neighbour
    // g2, focus on g1 finds nothing further in, and without a shared focus the last entry, g3, is
    // taken.
    const Case cases[] = {
        {"focused outermost dissolves the one inside it", "g3", "g2"},
        {"focused innermost dissolves nothing", "g1", std::nullopt},
        {"without focus the outermost", std::nullopt, "g3"},
        {"a focused group not shared counts as none", "other", "g3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<GroupID> focused;
        if (c.focused)
            focused = group(*c.focused);
        const std::optional<GroupID> target = GroupMutation::ungroupTarget(ids({"A", "B"}), focused, scene);
        EXPECT_EQ(target ? std::optional<std::string>(target->rawValue()) : std::nullopt, c.expected);
    }
    EXPECT_FALSE(GroupMutation::ungroupTarget(ids({"A"}), std::nullopt, snapshot({rectangle("A")})));
}

TEST(GroupMutation, UngroupStripsEveryEntryFromCarriersOnlyAndMovesNothing) {
    Scene scene = sceneOf({
        withKey(rectangle("A", groups({"t", "outer", "t"})), "a0"),
        withKey(deleted(rectangle("D", groups({"t"}))), "a1"),
        withKey(locked(rectangle("L", groups({"t"}))), "a2"),
        withKey(rectangle("B", groups({"t", "outer"})), "a3"),
        withKey(unsupported("U", groups({"t"})), "a4"),
    });
    RecordingProviders recording;
    // A and B share t and outer, and focus on outer makes t the target. The target is then removed
    // across the scene and not just from the selection, so L loses it too, although it is locked
    // and not selected.
    const auto ungrouped =
        GroupMutation::ungroup(ids({"A", "B"}), group("outer"), scene, recording.providers);
    ASSERT_TRUE(ungrouped.has_value());
    ASSERT_TRUE(ungrouped->has_value());
    EXPECT_EQ((*ungrouped)->rawValue(), "t");

    const std::vector<Element> after = scene.snapshot().elements.toVector();
    EXPECT_EQ(idsOf(after), (std::vector<std::string>{"A", "D", "L", "B", "U"}));
    // A lists t on both sides of outer. Both entries go, and the version rises once, from 7 to 8,
    // not once for each entry.
    EXPECT_EQ(rawGroups(find(after, "A").common().relationships.groupIDs), std::vector<std::string>{"outer"});
    EXPECT_EQ(find(after, "A").common().version, 8);
    EXPECT_TRUE(find(after, "L").common().relationships.groupIDs.empty());
    EXPECT_EQ(rawGroups(find(after, "B").common().relationships.groupIDs), std::vector<std::string>{"outer"});
    // Deleted and unsupported elements are no carriers and keep the group.
    EXPECT_EQ(rawGroups(find(after, "D").common().relationships.groupIDs), std::vector<std::string>{"t"});
    EXPECT_EQ(rawGroups(find(after, "U").common().relationships.groupIDs), std::vector<std::string>{"t"});
}

TEST(GroupMutation, ManyContainersEachBringTheirOwnLabel) {
    // Enough labelled containers that the label lookups move from scanning to an index; every answer must
    // stay the same.
    std::vector<Element> elements;
    std::unordered_set<ElementID> selection;
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        const std::string box = "box-" + std::to_string(i);
        const std::string label = "label-" + std::to_string(i);
        elements.push_back(labelled(rectangle(box), label));
        // The labels 0, 3, 6 and 9 are locked, so 8 of the 12 join; with the 12 boxes and the
        // impostor, 21 names are expected. The locked labels are part of the selection as well and
        // still have to be left out.
        elements.push_back(i % 3 == 0 ? locked(text(label, box)) : text(label, box));
        selection.insert(id(box));
        selection.insert(id(label));
        expected.push_back(box);
        if (i % 3 != 0)
            expected.push_back(label);
    }
    // A text naming a container that lists another label is no label: it is grouped like any shape.
    elements.push_back(text("impostor", "box-1"));
    selection.insert(id("impostor"));
    expected.push_back("impostor");
    // The names are sorted as text, which puts box-10 before box-2, so the loop order does not
    // match what sortedIDs returns.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedIDs(GroupMutation::groupableMembers(selection, snapshot(elements))), expected);
}

} // namespace vantiro
