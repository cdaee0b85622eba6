/*
 * Checks which elements count as members of a group, and how a click or a selection leads to a
 * group. An element lists its groups from the innermost to the outermost, and the answers rest on
 * that order together with the member lists. Groups with fewer than two eligible members are
 * skipped when a click or a selection is resolved. All tests only read snapshots; those after the
 * first share one scene, and their tables can be traced against it.
 */
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"

#include "tests/DrawModel/Relationships/GroupTransferTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

using namespace GroupTransferTest;

namespace {

// R and its label T in g; A [g1, g2], B [g2], C [g1, g2]; L1 and the locked L2 in k; g3 = {P, Q} nested
// in h = {P, Q, S}; E in no group.
SceneSnapshot membershipScene() {
    return snapshot({
        labelled(rectangle("R", groups({"g"})), "T"),
        text("T", "R", groups({"g"})),
        rectangle("A", groups({"g1", "g2"})),
        rectangle("B", groups({"g2"})),
        rectangle("C", groups({"g1", "g2"})),
        rectangle("L1", groups({"k"})),
        locked(rectangle("L2", groups({"k"}))),
        rectangle("P", groups({"g3", "h"})),
        rectangle("Q", groups({"g3", "h"})),
        rectangle("S", groups({"h"})),
        rectangle("E"),
    });
}

std::optional<std::string> raw(const std::optional<GroupID>& found) {
    if (!found)
        return std::nullopt;
    return found->rawValue();
}

// The reference points into the scene passed in, so that scene has to be kept alive while the
// element is used. A misspelt name throws, so it cannot pass for an element without groups.
const Element& elementNamed(const SceneSnapshot& scene, const std::string& name) {
    for (const Element& element : scene.elements) {
        if (element.id().rawValue() == name)
            return element;
    }
    throw std::logic_error("no such element");
}

} // namespace

TEST(GroupMembership, MemberListsLeaveOutWhatEachRuleExcludes) {
    const SceneSnapshot scene = snapshot({
        labelled(rectangle("R", groups({"g"})), "T"),
        text("T", "R", groups({"g"})),
        locked(rectangle("L", groups({"g"}))),
        unsupported("U", groups({"g"})),
        deleted(rectangle("D", groups({"g"}))),
        text("F", std::nullopt, groups({"g"})),
        rectangle("O", groups({"other"})),
    });
    const GroupID g = group("g");
    // T and F are both texts, but only T is bound to a container: F stays in all three lists,
    // while T counts as eligible only. The locked L and the unsupported U appear in members alone,
    // and the deleted D in none.
    EXPECT_EQ(idsOf(GroupMembership::eligibleMembers(g, scene)), (std::vector<std::string>{"R", "T", "F"}));
    EXPECT_EQ(idsOf(GroupMembership::selectableMembers(g, scene)), (std::vector<std::string>{"R", "F"}));
    EXPECT_EQ(idsOf(GroupMembership::members(g, scene)), (std::vector<std::string>{"R", "L", "U", "F"}));
}

TEST(GroupMembership, LabelAndLockedMemberCountDifferentlyPerList) {
    const SceneSnapshot scene = membershipScene();
    // The label makes g a group of two eligible members, yet it is neither selectable nor counted by the
    // repair.
    EXPECT_FALSE(GroupMembership::hasFewerThanTwoEligibleMembers(group("g"), scene));
    EXPECT_EQ(idsOf(GroupMembership::selectableMembers(group("g"), scene)), std::vector<std::string>{"R"});
    EXPECT_EQ(idsOf(GroupMembership::members(group("g"), scene)), std::vector<std::string>{"R"});
    // A locked second member: one eligible member, two for the repair.
    EXPECT_TRUE(GroupMembership::hasFewerThanTwoEligibleMembers(group("k"), scene));
    EXPECT_EQ(idsOf(GroupMembership::members(group("k"), scene)), (std::vector<std::string>{"L1", "L2"}));
}

TEST(GroupMembership, SelectionGroupOfAClick) {
    struct Case {
        const char* label;
        const char* element;
        std::optional<std::string> focused;
        std::optional<std::string> expected;
    };
    // Focus narrows the search to groups inside the focused one. For A, with [g1, g2], focus on g2
    // leaves g1, focus on g1 leaves nothing, and focus on k, which A does not list, leaves the
    // whole list, so g2 wins. L1 gets nothing because the locked L2 leaves k with one eligible
    // member.
    const Case cases[] = {
        {"no groups, no selection group", "E", std::nullopt, std::nullopt},
        {"outermost group without focus", "A", std::nullopt, "g2"},
        {"innermost group focused leaves no candidate", "A", "g1", std::nullopt},
        {"outer group focused leaves the inner one", "A", "g2", "g1"},
        {"a focused group the element does not list changes nothing", "A", "k", "g2"},
        {"a rectangle and its label form a group", "R", std::nullopt, "g"},
        {"a group whose other member is locked is skipped", "L1", std::nullopt, std::nullopt},
        {"nested groups give the outer one", "P", std::nullopt, "h"},
    };
    const SceneSnapshot scene = membershipScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<GroupID> focused;
        if (c.focused)
            focused = group(*c.focused);
        const Element& element = elementNamed(scene, c.element);
        EXPECT_EQ(raw(GroupMembership::selectionGroup(element, focused, scene)), c.expected);
        // Without focus, selectionGroup and outermostGroup have to agree.
        if (!c.focused) {
            EXPECT_EQ(raw(GroupMembership::outermostGroup(element, scene)), c.expected);
        }
    }
}

TEST(GroupMembership, SharedGroupsOfASelection) {
    struct Case {
        const char* label;
        std::unordered_set<ElementID> selection;
        std::vector<std::string> expected;
    };
    // A group must be listed by every element that the selection finds: A and B share g2 but not
    // g1. The identifier ghost finds nothing and is passed over; it does not empty the result. L1
    // and L2 share k, yet it is skipped because only L1 is eligible.
    const Case cases[] = {
        {"empty selection", {}, {}},
        {"an element without groups", ids({"E"}), {}},
        {"a rectangle whose group holds its label", ids({"R"}), {"g"}},
        {"a group with one eligible member is skipped", ids({"L1", "L2"}), {}},
        {"a group the second element does not list is skipped", ids({"A", "B"}), {"g2"}},
        {"innermost first", ids({"A", "C"}), {"g1", "g2"}},
        {"identifiers naming nothing are ignored", ids({"A", "ghost"}), {"g1", "g2"}},
    };
    const SceneSnapshot scene = membershipScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(rawGroups(GroupMembership::sharedGroups(c.selection, scene)), c.expected);
    }
}

TEST(GroupMembership, FocusedGroupIsTheInnermostPartlySelectedSharedGroup) {
    struct Case {
        const char* label;
        std::unordered_set<ElementID> selection;
        std::optional<std::string> expected;
    };
    // The shared groups are tried from the inside out, and the first with an unselected member
    // wins. P and Q fill g3, so the answer is h, where S is missing; with S selected too, only h
    // is shared and it is full, so nothing is focused. A and C fill g1, but g2 also holds B. For
    // R, the label T does not count as missing, so g is full.
    const Case cases[] = {
        {"empty selection", {}, std::nullopt},
        {"one whole inner group focuses the outer one", ids({"P", "Q"}), "h"},
        {"the whole outermost group focuses nothing", ids({"P", "Q", "S"}), std::nullopt},
        {"part of the inner group", ids({"P"}), "g3"},
        {"an identifier naming nothing does not prevent focus", ids({"P", "ghost"}), "g3"},
        {"a whole inner group inside a partly selected one", ids({"A", "C"}), "g2"},
        {"a container whose group holds only its label besides", ids({"R"}), std::nullopt},
    };
    const SceneSnapshot scene = membershipScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(raw(GroupMembership::focusedGroup(c.selection, scene)), c.expected);
    }
}

} // namespace vantiro
