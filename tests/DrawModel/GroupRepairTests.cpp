/*
 * Exercises the repair that takes a group off its elements once too few members are left in it.
 * Three tests go through repair(), which plays a commit: it compares elements before and after to
 * collect the touched groups, picks the stale ones, and strips them one by one from the element
 * list, so a later removal works on the result of an earlier one. The others call the GroupRepair
 * functions directly on small scenes. Recording providers supply random numbers and times, so a
 * test can check how often and in which order they were drawn.
 */
#include "DrawModel/Relationships/Groups/GroupRepair.hpp"

#include "tests/DrawModel/GroupTransferTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

using namespace GroupTransferTest;

namespace {

// Returns a copy of the first element with that id. An id that is not in the list gives nullopt,
// which is how repair() tells touchedGroups() that an element did not exist on one side of the
// change.
std::optional<Element> named(const std::vector<Element>& elements, const std::string& name) {
    for (const Element& element : elements) {
        if (element.id().rawValue() == name)
            return element;
    }
    return std::nullopt;
}

struct RepairOutcome {
    // In order of removal. A group is listed as soon as it comes up as stale, even when no element
    // had to be rewritten for it.
    std::vector<std::string> removedGroups;
    std::vector<Element> elements;
};

// What the store's commit does after a transaction that changed the named elements: unite their touched
// groups, take the stale ones in order and strip each over the scene as it stands by then.
RepairOutcome repair(const std::vector<Element>& before, std::vector<Element> after,
                     const std::vector<std::string>& changed, const ElementProviders& providers) {
    const SceneSnapshot beforeScene = snapshot(before);
    GroupRepair::GroupSet touched;
    {
        // One scene serves all changed names, because the list is not edited until the touched
        // groups are complete.
        const SceneSnapshot afterScene = snapshot(after);
        // Merging into a set means a group shared by several changed elements is judged once.
        for (const std::string& name : changed)
            touched.merge(
                GroupRepair::touchedGroups(named(before, name), beforeScene, named(after, name), afterScene));
    }
    RepairOutcome outcome;
    // The stale list is fixed before the first removal and is not worked out again as groups are
    // stripped.
    for (const GroupID& stale : GroupRepair::sortedStaleGroups(touched, snapshot(after))) {
        outcome.removedGroups.push_back(stale.rawValue());
        // The snapshot is taken anew in each round. If the first one were reused, an element in
        // both a and b would come back from the second removal still carrying a, and with one
        // version bump instead of two.
        const auto stripped = GroupRepair::removingGroup(stale, snapshot(after), providers);
        EXPECT_TRUE(stripped.has_value());
        // The removal hands back elements to write, not a whole scene. Matching by id puts each
        // one in its old slot, so the list order holds; a group without carriers gives an empty
        // list and changes nothing.
        for (const Element& element : *stripped)
            std::replace_if(
                after.begin(), after.end(), [&](const Element& old) { return old.id() == element.id(); },
                element);
    }
    outcome.elements = std::move(after);
    return outcome;
}

std::vector<std::string> groupsOf(const std::vector<Element>& elements, const std::string& name) {
    return rawGroups(named(elements, name)->common().relationships.groupIDs);
}

// Sorted so that comparisons do not depend on the order in which the set yields its groups.
std::vector<std::string> sortedRaw(const GroupRepair::GroupSet& set) {
    std::vector<std::string> raws = rawGroups(set);
    std::sort(raws.begin(), raws.end());
    return raws;
}

} // namespace

TEST(GroupRepair, TouchedGroupsAreTheSymmetricDifference) {
    const SceneSnapshot scene = snapshot({
        labelled(rectangle("R", groups({"g"})), "T"),
        text("T", "R", groups({"g", "h"})),
    });
    // The repeated g checks that the result is a set. Going from g, h, g to h, k touches g and k
    // once each, while h is held on both sides and stays out.
    const Element inGH = rectangle("E", groups({"g", "h", "g"}));
    const Element inHK = rectangle("E", groups({"h", "k"}));
    struct Case {
        const char* label;
        std::optional<Element> before;
        std::optional<Element> after;
        std::vector<std::string> expected;
    };
    // The deleted row passes an element that still exists but is marked deleted, and it counts as
    // having left g and h. The label T carries g and h as well, yet its disappearance touches
    // nothing because it is bound to R in the scene.
    const Case cases[] = {
        {"unchanged groups touch nothing", inGH, inGH, {}},
        {"entered and left groups", inGH, inHK, {"g", "k"}},
        {"a created element touches all its groups", std::nullopt, inHK, {"h", "k"}},
        {"a deleted element touches all its former groups", inGH, deleted(inGH), {"g", "h"}},
        {"a bound label touches nothing", named(scene.elements.toVector(), "T"), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sortedRaw(GroupRepair::touchedGroups(c.before, scene, c.after, scene)), c.expected);
    }
}

TEST(GroupRepair, StaleGroupsCountMembersTheRepairWay) {
    // Members by group: label has 1, since the bound text T does not count beside R; locked has 2,
    // as a locked shape counts; odd has 2, as an unsupported element counts; gone has 1, as the
    // deleted F does not count; nobody has 0. Fewer than two is stale, which leaves gone, label
    // and nobody.
    const SceneSnapshot scene = snapshot({
        labelled(rectangle("R", groups({"label"})), "T"),
        text("T", "R", groups({"label"})),
        rectangle("A", groups({"locked"})),
        locked(rectangle("B", groups({"locked"}))),
        rectangle("C", groups({"odd"})),
        unsupported("U", groups({"odd"})),
        rectangle("D", groups({"gone"})),
        deleted(rectangle("F", groups({"gone"}))),
    });
    const GroupRepair::GroupSet candidates{group("label"), group("locked"), group("odd"), group("gone"),
                                           group("nobody")};
    EXPECT_EQ(rawGroups(GroupRepair::sortedStaleGroups(candidates, scene)),
              (std::vector<std::string>{"gone", "label", "nobody"}));
    EXPECT_EQ(sortedRaw(GroupRepair::staleGroups(candidates, scene)),
              (std::vector<std::string>{"gone", "label", "nobody"}));
    EXPECT_TRUE(GroupRepair::isUndersizedGroup(group("label"), scene));
    EXPECT_FALSE(GroupRepair::isUndersizedGroup(group("odd"), scene));
}

TEST(GroupRepair, CommitStripsGroupsLeftWithFewerThanTwoMembers) {
    const std::vector<Element> labelGroup = {
        labelled(rectangle("R", groups({"g"})), "T"),
        text("T", "R", groups({"g"})),
        rectangle("E", groups({"g"})),
    };
    const std::vector<Element> lockedGroup = {locked(rectangle("L", groups({"g"}))),
                                              rectangle("E", groups({"g"}))};
    const std::vector<Element> unsupportedGroup = {unsupported("U", groups({"g"})),
                                                   rectangle("E", groups({"g"}))};
    struct Case {
        const char* label;
        std::vector<Element> before;
        std::map<std::string, std::vector<std::string>> expectedGroups;
        std::vector<std::string> expectedRemoved;
    };
    // In each row E is deleted and g falls below two members. Counting and rewriting follow
    // different rules: the label T is not counted but still loses g, while U is counted but keeps
    // it, although g is reported as removed. The deleted E also keeps its g.
    const Case cases[] = {
        {"the label does not count: rectangle and label lose the group",
         labelGroup,
         {{"R", {}}, {"T", {}}, {"E", {"g"}}},
         {"g"}},
        {"the locked shape loses the group too", lockedGroup, {{"L", {}}, {"E", {"g"}}}, {"g"}},
        {"the unsupported element counts and keeps the group",
         unsupportedGroup,
         {{"U", {"g"}}, {"E", {"g"}}},
         {"g"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Element> after = c.before;
        for (Element& element : after) {
            if (element.id().rawValue() == "E")
                element = deleted(element);
        }
        RecordingProviders recording;
        const RepairOutcome outcome = repair(c.before, after, {"E"}, recording.providers);
        EXPECT_EQ(outcome.removedGroups, c.expectedRemoved);
        for (const auto& [name, expected] : c.expectedGroups)
            EXPECT_EQ(groupsOf(outcome.elements, name), expected) << name;
    }
}

TEST(GroupRepair, UntouchedAndNestedGroupsSurvive) {
    const std::vector<Element> before = {
        rectangle("A", groups({"inner", "outer"})),
        rectangle("B", groups({"inner", "outer"})),
        rectangle("Z", groups({"undersized"})),
    };
    RecordingProviders recording;
    // Moving elements without changing their groups touches no group, even an undersized one.
    std::vector<Element> moved = before;
    // withCommon takes a complete set of common fields, so the current ones are copied and only
    // the frame is changed; the groups stay equal on both sides.
    moved[2] = moved[2].withCommon([&] {
        ElementCommon fields = moved[2].common();
        fields.geometry.frame = rect(50, 50, 10, 10);
        return fields;
    }());
    // Z is the only member of its group, so the group would be stale if it were asked about. It
    // never becomes a candidate, because only touched groups are judged.
    EXPECT_TRUE(repair(before, moved, {"Z"}, recording.providers).removedGroups.empty());

    // Ungrouping the outer group touches only it (now carried by nobody); the inner group keeps both
    // members.
    const std::vector<Element> ungrouped = {withGroups(before[0], groups({"inner"})),
                                            withGroups(before[1], groups({"inner"})), before[2]};
    const RepairOutcome outcome = repair(before, ungrouped, {"A", "B"}, recording.providers);
    EXPECT_EQ(outcome.removedGroups, std::vector<std::string>{"outer"});
    EXPECT_EQ(groupsOf(outcome.elements, "A"), std::vector<std::string>{"inner"});
    // With no carrier of outer left, no element is rewritten, so neither a random number nor a
    // time is drawn. This covers the first repair above too.
    EXPECT_TRUE(recording.calls().empty());
}

TEST(GroupRepair, StaleGroupsGoInIdentifierOrderEachWithItsOwnVersion) {
    const std::vector<Element> before = {
        rectangle("A", groups({"b", "a", "b"})),
        rectangle("E", groups({"b", "a"})),
    };
    // Deleting E leaves A as the only member of both a and b, so one change makes two groups
    // stale. A lists b first, but the removal order follows the identifiers.
    const std::vector<Element> after = {before[0], deleted(before[1])};
    RecordingProviders recording;
    const RepairOutcome outcome = repair(before, after, {"E"}, recording.providers);
    EXPECT_EQ(outcome.removedGroups, (std::vector<std::string>{"a", "b"}));
    const Element repaired = *named(outcome.elements, "A");
    // Both entries of b went with one bump; a and b each raised the version once.
    EXPECT_TRUE(repaired.common().relationships.groupIDs.empty());
    EXPECT_EQ(repaired.common().version, 9);
    EXPECT_EQ(repaired.common().versionNonce, 102);
    EXPECT_EQ(repaired.common().updated, 5002);
    // Each removal that rewrites A draws a random number and then the time. Two removals make four
    // calls, and the second entry of b adds none.
    EXPECT_EQ(recording.calls(), (std::vector<std::string>{"random", "clock", "random", "clock"}));
}

TEST(GroupRepair, VersionOverflowOfACarrierFailsTheRemoval) {
    ElementCommon fields = common("A");
    // Stripping g would have to raise the version past the largest 64-bit value, so the removal
    // reports an error instead of wrapping around.
    fields.version = std::numeric_limits<std::int64_t>::max();
    fields.relationships.groupIDs = groups({"g"});
    const SceneSnapshot scene = snapshot({Element(fields, ElementKind::rectangle(), {})});
    RecordingProviders recording;
    const auto removed = GroupRepair::removingGroup(group("g"), scene, recording.providers);
    ASSERT_FALSE(removed.has_value());
    EXPECT_EQ(removed.error(), ElementMutationError::versionOverflow);
    // The same element does no harm to a group it does not carry: nothing needs a new version, so
    // the removal succeeds with an empty list.
    EXPECT_TRUE(GroupRepair::removingGroup(group("none"), scene, recording.providers)->empty());
}

} // namespace vantiro
