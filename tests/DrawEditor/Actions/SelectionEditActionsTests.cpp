/*
 * Checks selection edits such as duplicate, delete, z-order moves and grouping on small scenes,
 * and checks that ArrangeAvailability agrees with the ordering functions. A test builds an
 * EditorWindow from elements listed bottom to top, selects ids in its session and runs
 * SelectionEditActions on that session and its store. Results are read back as element order,
 * links, remaining selection and undo history. The planners are also called directly, which
 * computes copies without committing them. The last test needs no window: it compares two
 * computations over generated snapshots.
 */
#include "DrawEditor/Actions/ArrangeAvailability.hpp"
#include "DrawEditor/Actions/SelectedElements.hpp"
#include "DrawEditor/Actions/SelectionEditActions.hpp"
#include "DrawEditor/Actions/SelectionEditPlanner.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Ordering/ZOrderMoves.hpp"
#include "tests/DrawEditor/Commands/CommandTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
// A container C with its label L centred in it, directly above it, and a free shape X on top.
std::vector<Element> labelledScene() {
    return {naming(rectangle("C", -20, -5, 100, 50), "L"), label("L", "C"), rectangle("X", 200, 0, 10, 10)};
}

// The actions work on the window's own session and store, so the window must outlive them.
// Building a new object per call loses nothing, because selection and history live in the window.
SelectionEditActions editActions(EditorWindow& window) {
    return SelectionEditActions(*window.session, *window.store);
}

// Sorting lets a test write the expected ids alphabetically, whatever order the session yields
// them in.
std::vector<std::string> selectedRaw(const EditorWindow& window) {
    std::vector<std::string> raws;
    for (const ElementID& id : window.session->selectedIDs())
        raws.push_back(id.rawValue());
    std::sort(raws.begin(), raws.end());
    return raws;
}

double originX(const Element& element) {
    return element.common().geometry.frame.origin().x.value();
}
} // namespace

// Only C is selected, yet its label is copied with it. The pair goes in as a block above L, so
// that the container's copy does not land between C and its label.
TEST(SelectionEditActions, DuplicatePlacesEachCopyAboveItsSourceAndItsLabel) {
    EditorWindow window(labelledScene());
    window.session->select(ids({"C"}));
    ASSERT_EQ(editActions(window).duplicate(), true);

    // new-1 copies C and new-2 copies L: C, L, C', L', X.
    EXPECT_EQ(window.order(), (std::vector<std::string>{"C", "L", "new-1", "new-2", "X"}));
    const Element& containerCopy = window.element("new-1");
    const Element& labelCopy = window.element("new-2");
    // Both ends of the link must be rewritten to the new ids. A copy that still named C or L would
    // leave two containers tied to one label.
    EXPECT_EQ(labelCopy.kind().asText()->containerID(), id("new-1"));
    ASSERT_TRUE(containerCopy.common().relationships.boundElements);
    EXPECT_EQ(containerCopy.common().relationships.boundElements->front().id, id("new-2"));
    // Container and label move by the same 10 units, which keeps the label in place inside its
    // container. In y the container goes from -5 to 5.
    EXPECT_EQ(originX(containerCopy), originX(window.element("C")) + 10);
    EXPECT_EQ(containerCopy.common().geometry.frame.origin().y.value(), 5);
    EXPECT_EQ(originX(labelCopy), originX(window.element("L")) + 10);
    // The selection passes to the container's copy alone; the label's copy is left out, just as L
    // was not selected before the edit.
    EXPECT_EQ(selectedRaw(window), (std::vector<std::string>{"new-1"}));
    EXPECT_EQ(window.undoLabel(), "Duplicate");
    EXPECT_EQ(window.store->historyState().undoCount, 1);

    // The two insertions share one history entry, so a single undo has to remove both copies.
    ASSERT_TRUE(window.store->undo());
    EXPECT_EQ(window.order(), (std::vector<std::string>{"C", "L", "X"}));
}

// With X between the selected A and B, the copies are not stacked as one block: new-1 lands below
// X and new-2 on top of B. The second window checks what happens to group membership when a whole
// group is copied.
TEST(SelectionEditActions, DuplicateOfSeparateSourcesAndOfAGroup) {
    EditorWindow window(
        {rectangle("A", 0, 0, 10, 10), rectangle("X", 20, 0, 10, 10), rectangle("B", 40, 0, 10, 10)});
    window.session->select(ids({"A", "B"}));
    ASSERT_EQ(editActions(window).duplicate(), true);
    EXPECT_EQ(window.order(), (std::vector<std::string>{"A", "new-1", "X", "B", "new-2"}));

    EditorWindow pair(
        {rectangle("g1", 0, 0, 10, 10, grouped({"G"})), rectangle("g2", 20, 0, 10, 10, grouped({"G"}))});
    pair.session->select(ids({"g1", "g2"}));
    // The selection is already exactly the group G, so grouping it again is not offered while
    // ungrouping is.
    EXPECT_FALSE(editActions(pair).canGroup());
    EXPECT_TRUE(editActions(pair).canUngroup());
    ASSERT_EQ(editActions(pair).duplicate(), true);
    const std::vector<GroupID>& first = pair.element("new-1").common().relationships.groupIDs;
    const std::vector<GroupID>& second = pair.element("new-2").common().relationships.groupIDs;
    // The copies share one fresh group id. Keeping G would merge them into the source group, and
    // two different ids would split the pair.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.front(), group("G"));
    EXPECT_EQ(selectedRaw(pair), (std::vector<std::string>{"new-1", "new-2"}));
}

TEST(SelectionEditActions, PlannersRefuseAStaleSource) {
    EditorWindow window(labelledScene());
    const SceneSnapshot& snapshot = window.store->snapshot();
    // The state claims index 1 for X, but in the scene C, L, X it sits at index 2. Both planners
    // must notice the mismatch with the snapshot and name the element, instead of planning from an
    // outdated position.
    const std::vector<ElementState> moved{ElementState{window.element("X"), 1}};
    const auto graph = SelectionEditPlanner::planGraphCopies(moved, snapshot, window.store->providers(),
                                                             *Vector::make(10, 10));
    ASSERT_FALSE(graph);
    EXPECT_EQ(graph.error(), SelectionEditError(SelectionEditErrorKind::staleTarget(id("X"))));
    const auto element = SelectionEditPlanner::planElementCopies(moved, snapshot, window.store->providers());
    ASSERT_FALSE(element);
    EXPECT_EQ(element.error(), SelectionEditError(SelectionEditErrorKind::staleTarget(id("X"))));

    // Element copies go directly above their own sources, labels not considered.
    const auto plan = SelectionEditPlanner::planElementCopies(elementsWithIDs(snapshot, ids({"C", "X"})),
                                                              snapshot, window.store->providers());
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->size(), 2u);
    // Positions refer to the finished order and so count copies placed earlier. C is at 0 and its
    // copy goes to 1, which shifts X from 2 to 3, and X's copy goes to 4: C, copy, L, X, copy.
    EXPECT_EQ((*plan)[0].position, 1);
    EXPECT_EQ((*plan)[0].copyTemplate.sourceID, id("C"));
    EXPECT_EQ((*plan)[1].position, 4);
    // Planning alone leaves no trace in the history.
    EXPECT_EQ(window.store->historyState().undoCount, 0);
}

TEST(SelectionEditActions, DeleteTakesBoundLabelsAlongAndLeavesTheRestSelected) {
    EditorWindow window({naming(rectangle("C", 0, 0, 100, 50), "L"), label("L", "C"),
                         rectangle("locked", 200, 0, 10, 10, lockedShape())});
    window.session->select(ids({"C", "locked"}));
    ASSERT_EQ(editActions(window).deleteSelection(), true);
    // Deletion sets a flag and keeps the element in the store, which is why it can still be looked
    // up here. L goes with C although it was not selected. The locked shape is passed over without
    // failing the edit, and it stays selected.
    EXPECT_TRUE(window.element("C").common().isDeleted);
    EXPECT_TRUE(window.element("L").common().isDeleted);
    EXPECT_FALSE(window.element("locked").common().isDeleted);
    EXPECT_EQ(selectedRaw(window), (std::vector<std::string>{"locked"}));
    EXPECT_EQ(window.undoLabel(), "Delete");
    EXPECT_EQ(window.store->historyState().undoCount, 1);

    // Only locked elements selected: nothing to edit, no transaction.
    SelectionEditActions actions = editActions(window);
    // The delete left just the locked shape selected. These calls report false and not an error,
    // and the unchanged undo count shows that no empty step was recorded.
    EXPECT_EQ(actions.deleteSelection(), false);
    EXPECT_EQ(actions.duplicate(), false);
    EXPECT_EQ(actions.nudge(*Vector::make(1, 0)), false);
    EXPECT_EQ(actions.bringToFront(), false);
    EXPECT_EQ(window.store->historyState().undoCount, 1);
}

TEST(SelectionEditActions, ZOrderMovesCarryLabelsAndGroupingIsOneStepEach) {
    EditorWindow window(labelledScene());
    window.session->select(ids({"C"}));
    struct Case {
        const char* label;
        SelectionEditActions::Result (SelectionEditActions::*move)();
        std::vector<std::string> order;
    };
    // The rows share one window, and each starts from the order the previous one left, so their
    // sequence matters. From C, L, X the first gives X, C, L and the second restores C, L, X; the
    // last two do the same with single steps. Reordering the rows could leave a move with nothing
    // to change.
    const Case cases[] = {
        {"Bring to Front", &SelectionEditActions::bringToFront, {"X", "C", "L"}},
        {"Send to Back", &SelectionEditActions::sendToBack, {"C", "L", "X"}},
        {"Bring Forward", &SelectionEditActions::bringForward, {"X", "C", "L"}},
        {"Send Backward", &SelectionEditActions::sendBackward, {"C", "L", "X"}},
    };
    // Reaches 4 after the loop; group and ungroup then add one entry each, which the last check
    // expects as steps + 2.
    std::int64_t steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SelectionEditActions actions = editActions(window);
        ASSERT_EQ((actions.*c.move)(), true);
        EXPECT_EQ(window.order(), c.order);
        EXPECT_EQ(window.undoLabel(), c.label);
        EXPECT_EQ(window.store->historyState().undoCount, ++steps);
    }

    window.session->select(ids({"C", "X"}));
    SelectionEditActions actions = editActions(window);
    ASSERT_TRUE(actions.canGroup());
    EXPECT_FALSE(actions.canUngroup());
    ASSERT_EQ(actions.group(), true);
    EXPECT_EQ(window.undoLabel(), "Group");
    const std::vector<GroupID> groups = window.element("C").common().relationships.groupIDs;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(window.element("X").common().relationships.groupIDs, groups);
    // L was not selected but must join the same group as its container, or the group would hold a
    // container without its label.
    EXPECT_EQ(window.element("L").common().relationships.groupIDs, groups);
    EXPECT_EQ(selectedRaw(window), (std::vector<std::string>{"C", "X"}));

    // The same actions object is asked again after its own edit, so its answers must follow the
    // current scene and not the one it was built on.
    ASSERT_TRUE(actions.canUngroup());
    ASSERT_EQ(actions.ungroup(), true);
    EXPECT_EQ(window.undoLabel(), "Ungroup");
    EXPECT_TRUE(window.element("C").common().relationships.groupIDs.empty());
    EXPECT_EQ(window.store->historyState().undoCount, steps + 2);
}

TEST(ArrangeAvailability, AgreesWithTheOrderingMovesOnEveryScene) {
    // Every scene of five elements whose flags are drawn from a fixed sequence: plain, deleted or locked;
    // every non-empty selection of them.
    std::uint32_t state = 12345;
    // A linear congruential generator in 32-bit unsigned arithmetic, where wraparound is well
    // defined, so the scenes repeat on every run. The low bits of such a generator have short
    // cycles, hence the shift. The first call gives state 3554416254, shifted 54236, and 54236 % 3
    // = 2, so element a of scene 0 is locked.
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % 3;
    };
    const std::string names[] = {"a", "b", "c", "d", "e"};
    for (int scene = 0; scene < 60; ++scene) {
        std::vector<Element> elements;
        for (const std::string& name : names) {
            const std::uint32_t flag = next();
            elements.push_back(rectangle(name, 0, 0, 5, 5,
                                         flag == 1   ? deletedShape()
                                         : flag == 2 ? lockedShape()
                                                     : ShapeOptions{}));
        }
        const SceneSnapshot snapshot = snapshotOf(elements);
        const std::vector<Element> list(snapshot.elements.begin(), snapshot.elements.end());
        // Bit 0 stands for a and bit 4 for e, so mask 5 (binary 101) selects a and c.
        for (unsigned mask = 1; mask < 32; ++mask) {
            std::unordered_set<ElementID> selection;
            for (unsigned bit = 0; bit < 5; ++bit)
                if (mask & (1u << bit))
                    selection.insert(id(names[bit]));
            std::unordered_set<ElementID> editable;
            // The expected answer is built from the ids that elementsWithIDs lets through, while
            // changesOrder receives the raw selection and has to do that narrowing itself.
            for (const ElementState& state : elementsWithIDs(snapshot, selection))
                editable.insert(state.element.id());
            SCOPED_TRACE(testing::Message() << "scene " << scene << " selection " << mask);
            // An ordering function signals a changed order by returning a value; its last argument
            // is true for moves towards the front. When nothing is editable, && stops early and
            // the function is not called with an empty set.
            EXPECT_EQ(ArrangeAvailability::changesOrder(ArrangeMove::bringToFront, snapshot, selection),
                      !editable.empty() && SceneOrdering::moveToEdge(list, editable, true).has_value());
            EXPECT_EQ(ArrangeAvailability::changesOrder(ArrangeMove::sendToBack, snapshot, selection),
                      !editable.empty() && SceneOrdering::moveToEdge(list, editable, false).has_value());
            EXPECT_EQ(ArrangeAvailability::changesOrder(ArrangeMove::bringForward, snapshot, selection),
                      !editable.empty() && SceneOrdering::moveOneStep(list, editable, true).has_value());
            EXPECT_EQ(ArrangeAvailability::changesOrder(ArrangeMove::sendBackward, snapshot, selection),
                      !editable.empty() && SceneOrdering::moveOneStep(list, editable, false).has_value());
        }
    }
}
