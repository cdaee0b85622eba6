/*
 * Checks which elements may be selected and which group members come along when one element is
 * picked. Both tests read one fixed scene whose elements each stand for a case, such as deleted,
 * locked, bound to a container or nested in groups. Group expansion takes the focused group as a
 * further input, so the same element can expand to different sets.
 */
#include "DrawEditor/Session/SelectionPolicy.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace EditorTest;

namespace {
// Group lists run from the innermost group to the outermost, so "inner1" sits in "inner" within
// "outer", while "direct" is in "outer" only.
SceneSnapshot policyScene() {
    return snapshotOf({
        rectangle("plain", 0, 0, 10, 10),
        rectangle("locked", 0, 0, 10, 10, lockedShape()),
        rectangle("deleted", 0, 0, 10, 10, deletedShape()),
        unsupported("raw"),
        naming(rectangle("box", 0, 0, 100, 100), "boxLabel"),
        label("boxLabel", "box"),
        // A text naming a container that does not name it back is no label.
        label("stray", "plain"),
        text("free", 5, 5),
        rectangle("g1", 0, 0, 10, 10, grouped({"pair"})),
        rectangle("g2", 0, 0, 10, 10, grouped({"pair"})),
        rectangle("inner1", 0, 0, 10, 10, grouped({"inner", "outer"})),
        rectangle("inner2", 0, 0, 10, 10, grouped({"inner", "outer"})),
        rectangle("direct", 0, 0, 10, 10, grouped({"outer"})),
        rectangle("lonely", 0, 0, 10, 10, grouped({"solo"})),
    });
}

// Returns a reference into the snapshot, which must therefore outlive it; an unknown identifier
// throws, as there is no element to refer to.
const Element& policyElement(const SceneSnapshot& snapshot, const std::string& raw) {
    for (const Element& element : snapshot.elements)
        if (element.id() == id(raw))
            return element;
    throw std::logic_error("no such element");
}
} // namespace

TEST(SelectionPolicySelectable, LeavesOutDeletedLockedUnsupportedAndBoundLabels) {
    const SceneSnapshot snapshot = policyScene();
    const auto selectable =
        ids({"plain", "box", "stray", "free", "g1", "g2", "inner1", "inner2", "direct", "lonely"});
    EXPECT_EQ(SelectionPolicy::selectableIDs(snapshot), selectable);
    // The single-element query must give the same answer as the set, including a refusal for each
    // element left out of it.
    for (const Element& element : snapshot.elements) {
        SCOPED_TRACE(element.id().rawValue());
        EXPECT_EQ(SelectionPolicy::isSelectable(element, snapshot), selectable.contains(element.id()));
    }
}

TEST(SelectionPolicyGroupExpansion, SelectsTheOutermostGroupOrTheNestedOneInsideTheFocus) {
    const SceneSnapshot snapshot = policyScene();
    struct Case {
        const char* label;
        const char* element;
        std::optional<std::string> focus;
        std::unordered_set<ElementID> expected;
    };
    const Case cases[] = {
        {"two-element group", "g1", std::nullopt, ids({"g1", "g2"})},
        {"no group", "plain", std::nullopt, ids({"plain"})},
        {"group of one member", "lonely", std::nullopt, ids({"lonely"})},
        {"outermost group", "inner1", std::nullopt, ids({"inner1", "inner2", "direct"})},
        {"inner group inside the focus", "inner1", "outer", ids({"inner1", "inner2"})},
        {"direct member of the focus", "direct", "outer", ids({"direct"})},
    };
    // Without a focus "inner1" brings all three members of "outer". With "outer" focused,
    // expansion stops one level further in, at the two members of "inner", and "direct" has no
    // deeper group, so it stays alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<GroupID> focus = c.focus ? std::optional<GroupID>(group(*c.focus)) : std::nullopt;
        EXPECT_EQ(SelectionPolicy::groupExpandedIDs(policyElement(snapshot, c.element), snapshot, focus),
                  c.expected);
    }
}
