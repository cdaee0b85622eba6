/*
 * Checks how selected elements move through a list ordered bottom to top, first as plain list
 * reordering, then through Scene. A table row gives a list, a set of identifiers and a direction,
 * and expectMoves compares the outcome with an expected order or with no value. Where a can-move
 * query exists in a test, it must agree with the move on the same rows. The Scene tests add what a
 * list alone cannot show: repaired order keys, the revision, and an error for an unknown
 * identifier.
 */
#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "DrawModel/Ordering/ZOrderMoves.hpp"
#include "DrawModel/Scene/Scene.hpp"

#include "tests/DrawModel/Scene/SceneTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {

using namespace SceneTestSupport;

namespace {

struct MoveCase {
    const char* label;
    const char* list;
    std::unordered_set<ElementID> ids;
    // true moves towards the top, which is the end of the list; false moves towards the bottom.
    bool direction;
    const char* result; // nullptr: no value
};

void expectMoves(SceneOrdering::Move move, const MoveCase& c) {
    SCOPED_TRACE(c.label);
    const std::vector<Element> elements = list(c.list);
    const auto moved = move(elements, c.ids, c.direction);
    if (c.result == nullptr) {
        // The message is built only when the expectation fails, and then moved holds a value, so
        // the dereference is valid.
        EXPECT_FALSE(moved) << order(*moved);
    } else {
        ASSERT_TRUE(moved);
        EXPECT_EQ(order(*moved), c.result);
    }
}

} // namespace

TEST(ZOrderMoveOneStep, PassesOneVisibleElementPerRun) {
    // A step passes one visible element and does not count deleted ones: C moving backward in A
    // B(d) C passes A. C and E in A B C D(d) E form one run, as only D(d) lies between them; the
    // run passes B, and D(d) ends up above B. An identifier missing from the list cancels the
    // whole move, even where A alone could have stepped.
    const MoveCase cases[] = {
        {"backward past a deleted element", "A B(d) C", ids({"C"}), false, "C A B(d)"},
        {"forward past a deleted element", "A B(d) C", ids({"A"}), true, "B(d) C A"},
        {"backward at the bottom", "A B C", ids({"A"}), false, nullptr},
        {"forward at the top", "A B C", ids({"C"}), true, nullptr},
        {"two runs forward", "A B C D", ids({"A", "C"}), true, "B A D C"},
        {"two runs backward", "A B C D", ids({"B", "D"}), false, "B A D C"},
        {"deleted elements go with the passed one", "A B C D(d) E", ids({"C", "E"}), false, "A C E B D(d)"},
        {"only deleted elements beyond the run", "A B C(d)", ids({"B"}), true, nullptr},
        {"an identifier not in the list", "A B C", ids({"A", "X"}), true, nullptr},
        {"an empty list", "", ids({"A"}), true, nullptr},
        {"an empty selection", "A B", {}, true, nullptr},
        {"a whole run moves as one", "A B C D", ids({"A", "B"}), true, "C A B D"},
    };
    for (const MoveCase& c : cases)
        expectMoves(&SceneOrdering::moveOneStep, c);
}

// Selected elements that only deleted elements separate are neighbours in what the user sees: they move
// together, and one never passes the other.
TEST(ZOrderMoveOneStep, SelectedElementsNeverPassOneAnother) {
    // With A and C selected in A B(d) C, C is already at the top, so A stays too instead of
    // jumping over it. With D above them, the pair passes D together and gives B(d) D A C.
    const MoveCase cases[] = {
        {"forward with a selected element above", "A B(d) C", ids({"A", "C"}), true, nullptr},
        {"backward with a selected element below", "A B(d) C", ids({"A", "C"}), false, nullptr},
        {"forward when the upper one can move", "A B(d) C D", ids({"A", "C"}), true, "B(d) D A C"},
        {"backward when the lower one can move", "A B C(d) D", ids({"B", "D"}), false, "B D A C(d)"},
        {"three runs blocked at the top", "A B(d) C D(d) E", ids({"A", "C", "E"}), true, nullptr},
        {"three runs moving together", "A B(d) C D(d) E F", ids({"A", "C", "E"}), true, "B(d) D(d) F A C E"},
    };
    for (const MoveCase& c : cases) {
        expectMoves(&SceneOrdering::moveOneStep, c);
        const std::vector<Element> elements = list(c.list);
        EXPECT_EQ(SceneOrdering::canMoveOneStep(elements, c.ids, c.direction), c.result != nullptr)
            << c.label;
    }
}

TEST(ZOrderMoveToEdge, GathersTheSelectionAtTheTopOrBottom) {
    // A selected element already at the edge does not hold back the rest: sending A and C to the
    // back leaves A in place and brings C next to it.
    const MoveCase cases[] = {
        {"one to the front", "A B C D", ids({"B"}), true, "A C D B"},
        {"one to the back", "A B C D", ids({"B"}), false, "B A C D"},
        {"already at the back", "A B C", ids({"A"}), false, nullptr},
        {"already at the front", "A B C", ids({"C"}), true, nullptr},
        {"two to the front keep their order", "A B C D", ids({"B", "D"}), true, "A C B D"},
        {"two to the back keep their order", "A B C D", ids({"A", "C"}), false, "A C B D"},
        {"deleted elements count like others", "A B(d) C", ids({"A"}), true, "B(d) C A"},
        {"a missing identifier", "A B C", ids({"X"}), true, nullptr},
    };
    for (const MoveCase& c : cases) {
        expectMoves(&SceneOrdering::moveToEdge, c);
        EXPECT_EQ(SceneOrdering::canMoveToEdge(list(c.list), c.ids, c.direction), c.result != nullptr)
            << c.label;
    }
}

TEST(ZOrderSceneMoves, ReorderRepairsTheMovedKeysAndRaisesTheRevisionOnce) {
    const ElementProviders providers = FixedProviders::deterministic();
    Scene scene(DocumentSettings::defaults());
    for (const Element& element : list("A:a0 B:a1 C:a2 D:a3"))
        ASSERT_TRUE(scene.insert(element, std::nullopt, providers));
    const SceneRevision before = scene.revision();

    // Only B gets a new key, a4 after D's a3; the others keep theirs.
    ASSERT_TRUE(scene.bringToFront(ids({"B"}), providers));
    EXPECT_EQ(describe(scene.snapshot().elements), "A:a0 C:a2 D:a3 B:a4");
    EXPECT_EQ(scene.revision().rawValue, before.rawValue + 1);
    // Positions count from zero at the bottom.
    EXPECT_EQ(scene.position(id("B")), 3u);
    EXPECT_EQ(scene.position(id("C")), 1u);
    EXPECT_EQ(scene.visibleOrder().toVector(), (std::vector<ElementID>{id("A"), id("C"), id("D"), id("B")}));

    // B steps below D and needs a key between a2 and a3, hence a2V.
    ASSERT_TRUE(scene.sendBackward(ids({"B"}), providers));
    EXPECT_EQ(describe(scene.snapshot().elements), "A:a0 C:a2 B:a2V D:a3");
    // Zz sorts before a0, because upper-case letters precede lower-case ones in byte order.
    ASSERT_TRUE(scene.sendToBack(ids({"D"}), providers));
    EXPECT_EQ(describe(scene.snapshot().elements), "D:Zz A:a0 C:a2 B:a2V");
    // B gave up a1 earlier, so D can take it between a0 and a2.
    ASSERT_TRUE(scene.bringForward(ids({"D"}), providers));
    EXPECT_EQ(describe(scene.snapshot().elements), "A:a0 D:a1 C:a2 B:a2V");
    EXPECT_EQ(scene.revision().rawValue, before.rawValue + 4);

    // Nothing moves: nothing changes.
    ASSERT_TRUE(scene.bringToFront(ids({"B"}), providers));
    // A move without effect still reports success, but it must not raise the revision.
    EXPECT_EQ(scene.revision().rawValue, before.rawValue + 4);
}

TEST(ZOrderSceneMoves, AnUnknownIdentifierFailsBeforeAnythingMoves) {
    const ElementProviders providers = FixedProviders::deterministic();
    Scene scene(DocumentSettings::defaults());
    for (const Element& element : list("A:a0 B:a1"))
        ASSERT_TRUE(scene.insert(element, std::nullopt, providers));
    const SceneRevision before = scene.revision();
    // A alone could go to the front, yet X fails the whole call, and the error names X.
    const auto moved = scene.bringToFront(ids({"A", "X"}), providers);
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error(), SceneMutationError::unknownID(id("X")));
    EXPECT_EQ(order(scene.snapshot().elements), "A B");
    EXPECT_EQ(scene.revision(), before);
}

} // namespace vantiro
