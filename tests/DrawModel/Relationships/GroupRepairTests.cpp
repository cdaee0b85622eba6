/*
 * Exercises the rule that a group left with fewer than two counted members is stripped from its
 * remaining carriers. Some tests call GroupRepair directly on snapshots, while others run an edit
 * through a SceneTransaction and read the repair off the committed scene and its delta. The commit
 * tests first give the elements valid order keys, then hand an edit to a shared helper that
 * requires both the edit and the commit to succeed. Versions, nonces and recorded provider calls
 * show how many separate changes the repair made, not just which groups are left.
 */
#include "DrawModel/EditorStore/Transaction/SceneTransaction.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/Relationships/Groups/GroupRepair.hpp"
#include "DrawModel/Scene/Scene.hpp"

#include "GroupTransferTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

using namespace GroupTransferTest;

namespace {

// Returns a copy of the first element with this identifier, or nothing, so the result can serve
// directly as the before or after side of a case.
std::optional<Element> named(const std::vector<Element>& elements, const std::string& name) {
    for (const Element& element : elements) {
        if (element.id().rawValue() == name)
            return element;
    }
    return std::nullopt;
}

// The elements bottom to top with the keys a0, a1, ..., as a committed scene holds them.
Scene keyedSceneOf(const std::vector<Element>& elements) {
    // No bound on either side gives fresh ascending keys, one for each element. Position i in the
    // list takes key i, so the order the fixture is written in becomes the scene order.
    const std::vector<FractionalIndex> keys =
        *FractionalIndex::keys(nullptr, nullptr, static_cast<int>(elements.size()));
    std::vector<Element> keyed;
    for (std::size_t i = 0; i < elements.size(); ++i)
        keyed.push_back(withKey(elements[i], keys[i].rawValue()));
    // The result is dereferenced unchecked, so the fixture has to be a list that Scene accepts.
    return *Scene::fromSnapshot(snapshot(std::move(keyed)));
}

// The store's own commit of a transaction over the scene whose body runs the edit.
SceneTransactionResult commit(const Scene& scene, const ElementProviders& providers,
                              const std::function<SceneTransaction::Outcome(SceneTransaction&)>& edit) {
    SceneTransaction transaction(scene, providers);
    // EXPECT is used because gtest's ASSERT macros return void and cannot stand in a function that
    // returns a value. A failed edit is reported here and the commit still runs.
    EXPECT_TRUE(edit(transaction).has_value());
    // The commit is called on an rvalue: the transaction is finished after this and must not be
    // used again.
    auto result = std::move(transaction).commit();
    EXPECT_TRUE(result.has_value());
    return std::move(result).value();
}

// Shifts one element horizontally through the transaction's own update path. Its groups are not
// changed, which is what the test of untouched groups depends on.
SceneTransaction::Outcome moveBy(SceneTransaction& transaction, const std::string& name, double dx) {
    return transaction.updateElement(
        id(name), [dx](const Element& element, const ElementProviders& providers) {
            return ElementEdits::translated(element, *Vector::make(dx, 0), providers);
        });
}

// The identifiers the delta records, in its order.
std::string recorded(const SceneDelta& delta) {
    // The separator goes in front of each name except the first, so changes to R, T and E read "R
    // T E" and an empty delta reads as an empty string.
    std::string names;
    for (const ElementChange& change : delta.elementChanges())
        names += (names.empty() ? "" : " ") + change.id().rawValue();
    return names;
}

// Keeps the stored order and any repeated entries. The element must be in the scene, since the
// lookup is dereferenced unchecked; a deleted element still qualifies because the commit keeps it
// with its groups.
std::vector<std::string> groupsOf(const Scene& scene, const std::string& name) {
    return rawGroups(scene.element(id(name))->common().relationships.groupIDs);
}

// Sorting makes the comparison independent of the order in which the set iterates.
std::vector<std::string> sortedRaw(const GroupRepair::GroupSet& set) {
    std::vector<std::string> raws = rawGroups(set);
    std::sort(raws.begin(), raws.end());
    return raws;
}

} // namespace

// Compares the groups an element carried before and after an edit. An element that is missing,
// deleted or a bound label counts as carrying none on that side.
TEST(GroupRepair, TouchedGroupsAreTheSymmetricDifference) {
    // R lists T and T names R, so T is a bound label here. T also carries h, which R does not, yet
    // the last case still expects nothing for it.
    const SceneSnapshot scene = snapshot({
        labelled(rectangle("R", groups({"g"})), "T"),
        text("T", "R", groups({"g", "h"})),
    });
    // The repeated g must not show up twice: the deletion case expects g and h once each. Against
    // inHK, h is on both sides and cancels out, leaving g and k.
    const Element inGH = rectangle("E", groups({"g", "h", "g"}));
    const Element inHK = rectangle("E", groups({"h", "k"}));
    struct Case {
        const char* label;
        std::optional<Element> before;
        std::optional<Element> after;
        std::vector<std::string> expected;
    };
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

// Shows which elements count as members. Locked and unsupported ones do; bound labels and deleted
// ones do not. A group is stale below two.
TEST(GroupRepair, StaleGroupsCountMembersTheRepairWay) {
    // The counts are label 1 (R, without its label T), locked 2 (A and B), odd 2 (C and U), gone 1
    // (D, since F is deleted) and nobody 0.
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
    // Compared without sorting first, because identifier order is part of what sortedStaleGroups
    // has to deliver. The plain set below is sorted by the helper.
    EXPECT_EQ(rawGroups(GroupRepair::sortedStaleGroups(candidates, scene)),
              (std::vector<std::string>{"gone", "label", "nobody"}));
    EXPECT_EQ(sortedRaw(GroupRepair::staleGroups(candidates, scene)),
              (std::vector<std::string>{"gone", "label", "nobody"}));
    EXPECT_TRUE(GroupRepair::isUndersizedGroup(group("label"), scene));
    EXPECT_FALSE(GroupRepair::isUndersizedGroup(group("odd"), scene));
}

// In each case the edit deletes E, which touches g. The repair then counts who is left in g and
// strips it from the remaining carriers if fewer than two count.
TEST(GroupRepair, TheCommitStripsGroupsLeftWithFewerThanTwoMembers) {
    struct Case {
        const char* label;
        std::vector<Element> before;
        // Holds the groups expected after the commit, by element. E keeps g in each case: the
        // deleted element is not itself repaired.
        std::map<std::string, std::vector<std::string>> expectedGroups;
        const char* expectedRecorded;
        // An element the edit also replaces with itself, changing nothing of its own.
        const char* touched = nullptr;
    };
    // Counting explains the outcomes. With R, its label T and E in g, deleting E leaves one
    // counted member, so R and T both lose g. With U and E, one member is also left, but U is
    // unsupported and keeps g, so the delta records E alone. The group solo also has a single
    // member, but E was never in it, so the repair does not look at it.
    const Case cases[] = {
        {"the label does not count: rectangle and label lose the group",
         {labelled(rectangle("R", groups({"g"})), "T"), text("T", "R", groups({"g"})),
          rectangle("E", groups({"g"}))},
         {{"R", {}}, {"T", {}}, {"E", {"g"}}},
         "R T E"},
        {"the locked shape loses the group too",
         {locked(rectangle("L", groups({"g"}))), rectangle("E", groups({"g"}))},
         {{"L", {}}, {"E", {"g"}}},
         "L E"},
        {"the unsupported element counts and keeps the group",
         {unsupported("U", groups({"g"})), rectangle("E", groups({"g"}))},
         {{"U", {"g"}}, {"E", {"g"}}},
         "E"},
        {"the member of a one-element group loses only the stale group",
         {rectangle("A", groups({"solo", "g"})), rectangle("E", groups({"g"}))},
         {{"A", {"solo"}}, {"E", {"g"}}},
         "A E"},
        {"a member the edit touched without changing it loses the group",
         {rectangle("A", groups({"g"})), rectangle("E", groups({"g"}))},
         {{"A", {}}, {"E", {"g"}}},
         "A E",
         "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const Scene scene = keyedSceneOf(c.before);
        const SceneTransactionResult result =
            commit(scene, recording.providers, [&](SceneTransaction& transaction) {
                // Replacing the element with an equal one puts it into the transaction without a
                // change of its own. The repair still has to strip its group and record it.
                if (c.touched) {
                    if (auto replaced = transaction.replace(*scene.element(id(c.touched))); !replaced)
                        return replaced;
                }
                return transaction.deleteElement(id("E"));
            });
        // The string also fixes the order of the delta, which follows the scene order here and not
        // the order of editing: E is edited first but recorded last.
        EXPECT_EQ(recorded(result.delta), c.expectedRecorded);
        for (const auto& [name, expected] : c.expectedGroups)
            EXPECT_EQ(groupsOf(result.scene, name), expected) << name;
    }
}

// The commit passes over an element that keeps its groups without asking which groups it touched: such an
// element touches none, and an undersized group that no element entered or left survives.
TEST(GroupRepair, ElementsThatKeepTheirGroupsLeaveEveryGroupAlone) {
    // The group pair has two counted members, R and L, while lone and solo have one each. The last
    // two would be stripped if the commit checked groups that the edit did not touch.
    const Scene scene = keyedSceneOf({
        labelled(rectangle("R", groups({"pair"})), "T"),
        text("T", "R", groups({"pair"})),
        locked(rectangle("L", groups({"pair", "lone"}))),
        rectangle("Z", groups({"solo"})),
    });
    RecordingProviders recording;
    const SceneTransactionResult result =
        commit(scene, recording.providers, [](SceneTransaction& transaction) {
            for (const char* name : {"R", "T", "L", "Z"}) {
                if (auto moved = moveBy(transaction, name, 5); !moved)
                    return moved;
            }
            // A default outcome means success, which the commit helper checks for.
            return SceneTransaction::Outcome{};
        });
    EXPECT_EQ(recorded(result.delta), "R T L Z");
    EXPECT_EQ(groupsOf(result.scene, "R"), std::vector<std::string>{"pair"});
    EXPECT_EQ(groupsOf(result.scene, "T"), std::vector<std::string>{"pair"});
    EXPECT_EQ(groupsOf(result.scene, "L"), (std::vector<std::string>{"pair", "lone"}));
    EXPECT_EQ(groupsOf(result.scene, "Z"), std::vector<std::string>{"solo"});
    // One version for each move and one more for the label put back into its container; none for a group.
    for (const auto& [name, version] :
         std::map<std::string, std::int64_t>{{"R", 8}, {"T", 9}, {"L", 8}, {"Z", 8}})
        EXPECT_EQ(result.scene.element(id(name))->common().version, version) << name;
}

// Dropping outer from both elements in one transaction touches outer alone. The group inner still
// has its two members and must survive.
TEST(GroupRepair, UngroupingTheOuterOfNestedGroupsLeavesTheInnerOne) {
    const Scene scene = keyedSceneOf(
        {rectangle("A", groups({"inner", "outer"})), rectangle("B", groups({"inner", "outer"}))});
    // Both elements are copied out before the transaction starts, so the replacements are built
    // from the committed state.
    const Element a = *scene.element(id("A"));
    const Element b = *scene.element(id("B"));
    RecordingProviders recording;
    const SceneTransactionResult result =
        commit(scene, recording.providers, [&](SceneTransaction& transaction) {
            if (auto replaced = transaction.replace(withGroups(a, groups({"inner"}))); !replaced)
                return replaced;
            return transaction.replace(withGroups(b, groups({"inner"})));
        });
    // The outer group, carried by nobody now, is stale and has nothing to strip.
    EXPECT_EQ(recorded(result.delta), "A B");
    EXPECT_EQ(groupsOf(result.scene, "A"), std::vector<std::string>{"inner"});
    EXPECT_EQ(groupsOf(result.scene, "B"), std::vector<std::string>{"inner"});
    // No nonce or time was drawn: replace takes the element as given, and stripping a group that
    // nobody carries makes no change that needs a new version.
    EXPECT_TRUE(recording.calls().empty());
}

// Deleting E leaves A as the one member of both a and b, so two groups go stale in the same
// commit.
TEST(GroupRepair, StaleGroupsGoInIdentifierOrderEachWithItsOwnVersion) {
    RecordingProviders recording;
    const SceneTransactionResult result =
        commit(keyedSceneOf({rectangle("A", groups({"b", "a", "b"})), rectangle("E", groups({"b", "a"}))}),
               recording.providers,
               [](SceneTransaction& transaction) { return transaction.deleteElement(id("E")); });
    const Element repaired = *result.scene.element(id("A"));
    // The deletion takes the first nonce and time; a, then both entries of b, each with one version.
    EXPECT_TRUE(repaired.common().relationships.groupIDs.empty());
    // The fixtures start at version 7. Removing a gives 8, and removing b gives 9, although b was
    // listed twice.
    EXPECT_EQ(repaired.common().version, 9);
    EXPECT_EQ(repaired.common().versionNonce, 103);
    EXPECT_EQ(repaired.common().updated, 5003);
    // Three pairs of calls: one for the deletion and one for each stripped group. Each change asks
    // for the nonce before the time.
    EXPECT_EQ(recording.calls(),
              (std::vector<std::string>{"random", "clock", "random", "clock", "random", "clock"}));
}

// Removing a group raises the carrier's version, so a carrier already at the largest value cannot
// be changed and the whole removal returns an error.
TEST(GroupRepair, VersionOverflowOfACarrierFailsTheRemoval) {
    ElementCommon fields = common("A");
    fields.version = std::numeric_limits<std::int64_t>::max();
    fields.relationships.groupIDs = groups({"g"});
    const SceneSnapshot scene = snapshot({Element(fields, ElementKind::rectangle(), {})});
    RecordingProviders recording;
    const auto removed = GroupRepair::removingGroup(group("g"), scene, recording.providers);
    // ASSERT stops the test here, because reading the error of a successful result would not be
    // valid.
    ASSERT_FALSE(removed.has_value());
    EXPECT_EQ(removed.error(), ElementMutationError::versionOverflow);
    // Nobody carries this group, so no version has to rise. The call succeeds with no changes even
    // though A is still at the limit.
    EXPECT_TRUE(GroupRepair::removingGroup(group("none"), scene, recording.providers)->empty());
}

} // namespace vantiro
