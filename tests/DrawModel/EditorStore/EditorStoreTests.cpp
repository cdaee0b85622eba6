/*
 * Drives an editor store through edits, undo, redo, scene replacement and gestures, and checks
 * what it reports: committed, durable and preview revisions, history counts, event text and
 * observer delivery. Most tests build a fresh two-shape store, bring it to a starting state with
 * the small helpers, and then attach an event log, so that the log holds the events of the tested
 * call alone. Two tests build their stores by hand, because they need grouped labels or a history
 * that disagrees with its scene. The event strings are compared whole, so their order is part of
 * what is checked.
 */
#include "tests/DrawModel/EditorStore/EditorStoreTestSupport.hpp"

#include "DrawModel/EditorStore/Delta/ElementChange.hpp"
#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"
#include "DrawModel/EditorStore/History/SceneHistory.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"

#include "tests/Common/TogetherOnThreads.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace vantiro {

using namespace StoreTest;

namespace {

// No test here has two gestures open at once, so one identifier is enough.
const GestureID gesture{7};

// A is inserted first and so stands at position 0, which the version check in the undo and redo
// test relies on when it reads elements[0].
std::unique_ptr<EditorStore> makeStore(HistoryLimits limits = HistoryLimits::defaults()) {
    return std::make_unique<EditorStore>(
        sceneOf({rectangle("A", 0, 0, 100, 100), rectangle("B", 200, 0, 50, 50)}), providers(), limits);
}

// The identifier and distance are captured by value, so the returned body stays valid after the
// arguments are gone. The edit stamps with the providers the transaction hands in, not with a
// fresh set whose counters would start over.
EditorStore::TransactionBody moving(const std::string& identifier, double dx) {
    return [identifier, dx](SceneTransaction& transaction) {
        return transaction.updateElement(
            id(identifier), [dx](const Element& element, const ElementProviders& with) {
                return ElementEdits::translated(element, *Vector::make(dx, 0), with);
            });
    };
}

// Succeeds without editing, which gives perform an empty delta. That is a success without a
// history entry, not an error.
EditorStore::TransactionBody nothing() {
    return [](SceneTransaction&) -> SceneTransaction::Outcome { return {}; };
}

// Records one entry that moves A right by 10 and raises the committed revision by one. A failed
// ASSERT in this helper leaves the helper only, so the calling test goes on after it.
void move(EditorStore& store, const std::string& label = "Move") {
    ASSERT_TRUE(store.perform(label, TransactionCapture::immediate, moving("A", 10)).has_value());
}

// Leaves the gesture open without a preview, so the preview revision is still 0 afterwards. Tests
// that need a shown preview use previewMovingA.
void beginMovingA(EditorStore& store) {
    ASSERT_TRUE(store.beginGesture(gesture, "Drag", {GestureTarget::existing(id("A"))}).has_value());
}

// The state keeps A's own position, so the preview changes geometry and not stacking order. It
// brings the preview revision to 1, which is why dropping it later is reported as "preview 2".
void previewMovingA(EditorStore& store) {
    beginMovingA(store);
    const ElementState a = stateOf(store, "A");
    ASSERT_TRUE(store.updateGesture(gesture, {ElementState{moved(a.element, 5, 0), a.position}}).has_value());
}

std::uint64_t raw(StoreRevision revision) {
    return revision.rawValue;
}

// What the store shows to the outside, gathered so that a refused call can be checked with one
// comparison before and after. State added to the store's public side needs a field here, or the
// refusal test will not notice it changing.
struct Observed {
    SceneSnapshot snapshot;
    StoreRevision committed, durable, preview;
    HistoryState history;
    bool gesture;
    std::optional<GesturePreview> gesturePreview;

    // The values are given in the order of the fields. The three revisions share one type, so a
    // swapped pair would still compile.
    static Observed of(const EditorStore& store) {
        return {store.snapshot(),        store.committedRevision(), store.durableRevision(),
                store.previewRevision(), store.historyState(),      store.hasActiveGesture(),
                store.gesturePreview()};
    }
    // Compares member by member, with the open gesture's preview included.
    bool operator==(const Observed&) const = default;
};

} // namespace

// Each case states the revisions and counts after both steps, but only the events of the second.
// The durable revision takes the number of the committed revision it belongs to, so it can lag: an
// edit performed with never leaves committed at 2 and durable at 1.
TEST(EditorStore, OperationsSendTheTabulatedEventsAndMoveTheTabulatedRevisions) {
    using Step = std::function<void(EditorStore&)>;
    // Setup and act are separate because the log is attached between them. The numbers are final
    // values and therefore include what the setup did.
    struct Case {
        const char* label;
        Step setup;
        Step act;
        std::vector<std::string> events;
        std::uint64_t committed, durable, preview;
        std::int64_t undoCount, redoCount;
    };
    // In the two gesture cases, replacing the scene ends the gesture. With a preview shown, its
    // removal is announced first and moves the preview revision from 1 to 2. Without one, there is
    // no preview event and the revision stays 0.
    const Case cases[] = {
        {.label = "perform, empty delta, keeps the redo stack",
         .setup =
             [](EditorStore& s) {
                 // The move commits revision 1 and the undo revision 2, leaving one entry to redo.
                 // An edit that recorded something would clear that entry; the empty one must not.
                 move(s);
                 ASSERT_TRUE(s.undo().has_value());
             },
         .act =
             [](EditorStore& s) {
                 // The star unwraps a successful result. The empty optional inside it means that
                 // no history entry was made.
                 EXPECT_EQ(*s.perform("Nothing", TransactionCapture::immediate, nothing()), std::nullopt);
             },
         .events = {},
         .committed = 2,
         .durable = 2,
         .preview = 0,
         .undoCount = 0,
         .redoCount = 1},
        {.label = "perform, never, empties the history and leaves the durable revision",
         .setup = [](EditorStore& s) { move(s); },
         .act =
             [](EditorStore& s) {
                 // The scene changes, hence "committed 2", but no durable event follows. The entry
                 // left by the setup is dropped as well, which the reset event announces.
                 EXPECT_EQ(*s.perform("Fix", TransactionCapture::never, moving("B", 1)), std::nullopt);
             },
         .events = {"committed 2", "reset"},
         .committed = 2,
         .durable = 1,
         .preview = 0,
         .undoCount = 0,
         .redoCount = 0},
        {.label = "perform, immediate",
         .setup = [](EditorStore&) {},
         .act =
             [](EditorStore& s) {
                 // The first recorded transaction takes identifier 1, the same number the history
                 // event shows after "undo".
                 EXPECT_EQ(*s.perform("Move", TransactionCapture::immediate, moving("A", 10)),
                           HistoryTransactionID{1});
             },
         .events = {"committed 1", "durable 1 Move",
                    "history committed 1 Move undo 1 redo - affected 1 pruned 0"},
         .committed = 1,
         .durable = 1,
         .preview = 0,
         .undoCount = 1,
         .redoCount = 0},
        {.label = "undo",
         .setup = [](EditorStore& s) { move(s); },
         .act = [](EditorStore& s) { EXPECT_TRUE(s.undo(HistoryTransactionID{1}).has_value()); },
         .events = {"committed 2", "durable 2 Move",
                    "history undone 1 Move undo - redo 1 affected 1 pruned 0"},
         .committed = 2,
         .durable = 2,
         .preview = 0,
         .undoCount = 0,
         .redoCount = 1},
        {.label = "redo",
         .setup =
             [](EditorStore& s) {
                 // Move commits 1, undo commits 2, and the redo under test commits 3. A replay is
                 // a new revision, not a return to an old one, while the entry keeps its
                 // identifier 1.
                 move(s);
                 ASSERT_TRUE(s.undo().has_value());
             },
         .act = [](EditorStore& s) { EXPECT_TRUE(s.redo().has_value()); },
         .events = {"committed 3", "durable 3 Move",
                    "history redone 1 Move undo 1 redo - affected 1 pruned 0"},
         .committed = 3,
         .durable = 3,
         .preview = 0,
         .undoCount = 1,
         .redoCount = 0},
        {.label = "replaceScene",
         .setup = [](EditorStore& s) { move(s); },
         .act =
             [](EditorStore& s) {
                 // The new scene comes with revision 0, yet the store goes on from its own count
                 // to 2. Replacement empties the history and leaves the durable revision at 1.
                 EXPECT_TRUE(s.replaceScene(sceneOf({rectangle("C", 0, 0, 1, 1)})).has_value());
             },
         .events = {"committed 2", "reset"},
         .committed = 2,
         .durable = 1,
         .preview = 0,
         .undoCount = 0,
         .redoCount = 0},
        {.label = "replaceScene during a gesture with a preview",
         .setup = [](EditorStore& s) { previewMovingA(s); },
         .act = [](EditorStore& s) { EXPECT_TRUE(s.replaceScene(sceneOf({})).has_value()); },
         .events = {"preview 2", "committed 1", "reset"},
         .committed = 1,
         .durable = 0,
         .preview = 2,
         .undoCount = 0,
         .redoCount = 0},
        {.label = "replaceScene during a gesture without a preview",
         .setup = [](EditorStore& s) { beginMovingA(s); },
         .act = [](EditorStore& s) { EXPECT_TRUE(s.replaceScene(sceneOf({})).has_value()); },
         .events = {"committed 1", "reset"},
         .committed = 1,
         .durable = 0,
         .preview = 0,
         .undoCount = 0,
         .redoCount = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<EditorStore> store = makeStore();
        c.setup(*store);
        // Attached after the setup; earlier, the setup's own events would be in the list too.
        const EventLog log;
        log.attach(*store);
        c.act(*store);
        EXPECT_EQ(log.take(), c.events);
        EXPECT_EQ(raw(store->committedRevision()), c.committed);
        EXPECT_EQ(raw(store->durableRevision()), c.durable);
        EXPECT_EQ(raw(store->previewRevision()), c.preview);
        EXPECT_EQ(store->historyState().undoCount, c.undoCount);
        EXPECT_EQ(store->historyState().redoCount, c.redoCount);
        // Holds for the gesture cases as well, where the setup left a gesture open and the
        // replacement had to end it.
        EXPECT_FALSE(store->hasActiveGesture());
    }
}

// For each refusal the whole observable state is taken after the setup and must be equal after the
// call, with no event sent in between.
TEST(EditorStore, RefusedCallsChangeNothingAndSayNothing) {
    struct Case {
        const char* label;
        std::function<void(EditorStore&)> setup;
        // Makes the call and checks its error.
        std::function<void(EditorStore&, bool& bodyRan)> act;
    };
    // The body would succeed if it ran, so a refusal cannot come from the body itself. The flag is
    // held by reference and belongs to the loop below, which reads it after the call.
    const auto runBody = [](bool& ran) {
        return [&ran](SceneTransaction&) -> SceneTransaction::Outcome {
            ran = true;
            return {};
        };
    };
    const Case cases[] = {
        {"perform during a gesture, before the body", beginMovingA,
         [&](EditorStore& s, bool& ran) {
             EXPECT_EQ(s.perform("Move", TransactionCapture::immediate, runBody(ran)).error(),
                       PerformError(GestureError::editDuringGesture()));
         }},
        {"perform with an empty label, before the body", [](EditorStore&) {},
         [&](EditorStore& s, bool& ran) {
             // The scene is otherwise ready for an edit, so the empty label is the one ground for
             // refusal.
             EXPECT_EQ(s.perform("", TransactionCapture::immediate, runBody(ran)).error(),
                       PerformError(EditorStoreError::emptyLabel));
         }},
        {"perform whose body edits and then fails", [](EditorStore& s) { move(s); },
         [](EditorStore& s, bool&) {
             // The first deletion succeeds inside the transaction and the second names an element
             // the scene lacks. The failure must discard the first too: A stays in the snapshot
             // and the setup's entry stays on the undo stack.
             const auto result = s.perform("Delete", TransactionCapture::immediate, [](SceneTransaction& t) {
                 EXPECT_TRUE(t.deleteElement(id("A")).has_value());
                 return t.deleteElement(id("missing"));
             });
             EXPECT_EQ(result.error(),
                       PerformError(SceneTransactionError(SceneMutationError::unknownID(id("missing")))));
         }},
        {"undo of an empty stack", [](EditorStore&) {},
         [](EditorStore& s, bool&) {
             EXPECT_EQ(s.undo().error(), UndoRedoError(HistoryError::unavailable(HistoryDirection::undo)));
         }},
        {"redo of an empty stack", [](EditorStore& s) { move(s); },
         [](EditorStore& s, bool&) {
             // The setup's move fills the undo stack but not the redo stack, so this shows that
             // the two are judged separately.
             EXPECT_EQ(s.redo().error(), UndoRedoError(HistoryError::unavailable(HistoryDirection::redo)));
         }},
        {"undo expecting another entry", [](EditorStore& s) { move(s); },
         [](EditorStore& s, bool&) {
             // The top entry is 1 and the caller expects 9. The error carries both, the expected
             // identifier first, and nothing is undone.
             EXPECT_EQ(s.undo(HistoryTransactionID{9}).error(),
                       UndoRedoError(HistoryError::unexpectedTransaction(HistoryTransactionID{9},
                                                                         HistoryTransactionID{1})));
         }},
        {"undo during a gesture",
         [](EditorStore& s) {
             // An entry is there to be undone, so the refusal comes from the open gesture and not
             // from an empty stack. The preview must survive it, which the comparison of observed
             // states covers.
             move(s);
             previewMovingA(s);
         },
         [](EditorStore& s, bool&) {
             EXPECT_EQ(s.undo().error(), UndoRedoError(HistoryError::activeGesture()));
         }},
        {"redo during a gesture",
         [](EditorStore& s) {
             // Move and undo put an entry on the redo stack, so that the open gesture is what
             // stands in the way. No preview is needed for the refusal.
             move(s);
             ASSERT_TRUE(s.undo().has_value());
             beginMovingA(s);
         },
         [](EditorStore& s, bool&) {
             EXPECT_EQ(s.redo().error(), UndoRedoError(HistoryError::activeGesture()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<EditorStore> store = makeStore();
        c.setup(*store);
        // Taken after the setup, so an open gesture and its preview are part of what must stay.
        const Observed before = Observed::of(*store);
        const EventLog log;
        log.attach(*store);
        bool bodyRan = false;
        c.act(*store, bodyRan);
        EXPECT_FALSE(bodyRan);
        EXPECT_EQ(log.take(), std::vector<std::string>{});
        EXPECT_TRUE(Observed::of(*store) == before);
    }
}

// Edits and gestures draw from one sequence: the move takes 1, the empty edit none, the gesture 2,
// the unrecorded edit none, and the last move 3.
TEST(EditorStore, TransactionIdentifiersRunAcrossEditsAndGesturesAndNothingConsumesNone) {
    std::unique_ptr<EditorStore> store = makeStore();
    EXPECT_EQ(*store->perform("Move", TransactionCapture::immediate, moving("A", 10)),
              HistoryTransactionID{1});
    EXPECT_EQ(*store->perform("Nothing", TransactionCapture::immediate, nothing()), std::nullopt);
    beginMovingA(*store);
    const ElementState a = stateOf(*store, "A");
    // Commits without an earlier update: the commit brings its own final states and needs no
    // preview.
    EXPECT_EQ(*store->commitGesture(gesture, {ElementState{moved(a.element, 0, 5), a.position}}),
              HistoryTransactionID{2});
    // This empties the history, but the numbering goes on: the next entry is 3, not 1.
    EXPECT_EQ(*store->perform("Fix", TransactionCapture::never, moving("B", 1)), std::nullopt);
    EXPECT_EQ(*store->perform("Move", TransactionCapture::immediate, moving("B", 1)),
              HistoryTransactionID{3});
}

TEST(EditorStore, UndoThenRedoReturnsToTheEditedSceneWithTheEntryKept) {
    std::unique_ptr<EditorStore> store = makeStore();
    const SceneSnapshot original = store->snapshot();
    move(*store, "Nudge");
    const SceneSnapshot edited = store->snapshot();

    // Naming the entry makes the undo conditional on entry 1 being on top. The sizes are asserted
    // next because the loop uses one index for both lists.
    ASSERT_TRUE(store->undo(HistoryTransactionID{1}).has_value());
    ASSERT_EQ(store->snapshot().elements.size(), original.elements.size());
    for (std::size_t i = 0; i < original.elements.size(); ++i)
        EXPECT_TRUE(ElementEdits::isEquivalent(store->snapshot().elements[i], original.elements[i]));
    // A replayed element is re-stamped: its version rises above the one it replaces.
    EXPECT_EQ(store->snapshot().elements[0].common().version, edited.elements[0].common().version + 1);

    // The comparison is by equivalence again, since a redo stamps the elements anew and strict
    // equality would fail on version and nonce.
    ASSERT_TRUE(store->redo(HistoryTransactionID{1}).has_value());
    for (std::size_t i = 0; i < edited.elements.size(); ++i)
        EXPECT_TRUE(ElementEdits::isEquivalent(store->snapshot().elements[i], edited.elements[i]));
    // The entry comes back to the undo side with the same identifier and label, so a caller may
    // keep using the identifier across replays.
    EXPECT_EQ(store->historyState().undo, (HistoryEntrySummary{HistoryTransactionID{1}, "Nudge"}));
    EXPECT_EQ(store->historyState().redo, std::nullopt);
}

// A text becomes a label when its container comes back, and labels are no group members of their own: the
// group it shared with one other element is left with that one and goes. That holds whether or not the
// label had to move into its container (a label already in place is no edit of the transaction's own).
TEST(EditorStoreGroups, ATextThatBecomesALabelInPlaceLeavesItsGroups) {
    using Edit = std::function<SceneTransaction::Outcome(SceneTransaction&, const Element& container)>;
    // Edits the container's side of the link alone. The text is not touched by this edit, so
    // whatever happens to it is the store's doing.
    auto withoutBackReferences = [](const Element& container) {
        ElementCommon common = container.common();
        common.relationships.boundElements = std::nullopt;
        return container.withCommon(std::move(common));
    };
    struct Case {
        const char* label;
        Edit freeTheText;
        Edit bindTheText;
    };
    // Each case breaks the link between C and L by one edit and restores it by another, so that
    // the text becomes a label again without being edited directly.
    const Case cases[] = {
        {"the container deleted, then undeleted",
         [](SceneTransaction& t, const Element& c) { return t.deleteElement(c.id()); },
         [](SceneTransaction& t, const Element& c) { return t.undeleteElement(c.id()); }},
        {"the container's back-reference dropped, then given back",
         [&](SceneTransaction& t, const Element& c) { return t.replace(withoutBackReferences(c)); },
         [](SceneTransaction& t, const Element& c) {
             // Gives C a back-reference to L again, which is enough to make L its label.
             return t.replace(naming(c, {{"L", "text"}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Puts an element into group "s". L and K are its two members, so when L leaves, K is the
        // one left over.
        auto grouped = [](const Element& element) {
            ElementCommon common = element.common();
            common.relationships.groupIDs = {*GroupID::fromRawValue("s")};
            return element.withCommon(std::move(common));
        };
        // L is listed by C and bound to it, but starts far outside at (500, 500). The first move
        // of C therefore has a label to put in place.
        EditorStore store(
            sceneOf({naming(rectangle("C", 0, 0, 100, 100), {{"L", "text"}}),
                     grouped(label("L", "C", 500, 500, 40, 20)), grouped(rectangle("K", 300, 0, 50, 50))}),
            providers(), HistoryLimits::defaults());
        // The container's move places its label, where it then stays.
        ASSERT_TRUE(store.perform("Move", TransactionCapture::immediate, moving("C", 10)).has_value());
        // The baseline for the later check. If the label had not moved here, finding it unmoved
        // after binding would not show that it was already in place.
        const Rect placed = stateOf(store, "L").element.common().geometry.frame;
        ASSERT_NE(placed, *Rect::make(500, 500, 40, 20));
        auto run = [&store](const char* name, const Edit& edit) {
            // C is read from the store when the body runs, so each edit starts from its current
            // version and frame. In the deletion case this lookup must also find C while it is
            // deleted.
            return store.perform(name, TransactionCapture::immediate, [&edit, &store](SceneTransaction& t) {
                return edit(t, stateOf(store, "C").element);
            });
        };
        ASSERT_TRUE(run("Free", c.freeTheText).has_value());
        // The freed text still has its group, so the loss checked below is the work of the binding
        // step and not of this one.
        ASSERT_EQ(stateOf(store, "L").element.common().relationships.groupIDs.size(), 1u);

        // The label keeps its frame, so no move of it could have triggered the clean-up. K loses
        // its group too although no edit named it, because a group of one does not remain.
        ASSERT_TRUE(run("Bind", c.bindTheText).has_value());
        EXPECT_EQ(stateOf(store, "L").element.common().geometry.frame, placed);
        EXPECT_TRUE(stateOf(store, "L").element.common().relationships.groupIDs.empty());
        EXPECT_TRUE(stateOf(store, "K").element.common().relationships.groupIDs.empty());
    }
}

// The default limit holds 100 transactions. The 101st drops the oldest, so the affected count is
// 100, one element for each kept entry; "undo 101" is the top entry's identifier and not a count.
TEST(EditorStore, TheEditBeyondTheTransactionLimitReportsOnePrunedStep) {
    std::unique_ptr<EditorStore> store = makeStore();
    for (int i = 0; i < 100; ++i)
        move(*store);
    const EventLog log;
    log.attach(*store);
    move(*store);
    // The history event is the last of the three an edit sends, after committed and durable.
    EXPECT_EQ(log.take().back(), "history committed 101 Move undo 101 redo - affected 100 pruned 1");
}

// Each store is built around a prepared history, since entry and scene must be made to agree or
// disagree at will. The snapshot and revisions stay the same in both cases; just the history
// differs.
TEST(EditorStore, AReplayStoppedByAVersionCeilingKeepsTheHistoryAnyOtherFailureEmptiesIt) {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* label;
        // Undo gives the element a version above the one in the scene. At the largest 64-bit value
        // there is none left, which is the overflow case.
        std::int64_t versionInScene;
        // The entry's after-state differs from the scene in more than its stamps.
        bool staleEntry;
        UndoRedoError error;
        std::vector<std::string> events;
        std::int64_t undoCountAfter;
    };
    const Case cases[] = {
        {.label = "metadata overflow",
         .versionInScene = largest,
         .staleEntry = false,
         .error = HistoryError::applicationFailed(SceneDeltaError::metadataOverflow(id("A"))),
         .events = {},
         .undoCountAfter = 1},
        {.label = "a scene that no longer matches",
         .versionInScene = 1,
         .staleEntry = true,
         .error = HistoryError::diverged(SceneDeltaError::currentValueMismatch(id("A"))),
         .events = {"reset"},
         .undoCountAfter = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Scene scene = sceneOf({withVersion(rectangle("A", 0, 0, 100, 100), c.versionInScene)});
        const Element inScene = scene.snapshot().elements[0];
        // Undo would bring A back to x = -10. It first compares the scene with the entry's
        // after-state: in the stale case the entry says x = 30 while the scene has x = 0, so the
        // replay stops as diverged. Otherwise the two match and the replay fails at the new
        // version.
        const Element before = reframed(inScene, -10, 0);
        const Element after = c.staleEntry ? reframed(inScene, 30, 0) : inScene;
        const SceneDelta delta = *SceneDelta::make(
            {*ElementChange::make(id("A"), ElementState{before, 0}, ElementState{after, 0})}, {},
            std::nullopt);
        // One entry to undo, numbered 4, and nothing to redo. The store takes the history over by
        // move.
        SceneHistory history(HistoryLimits::defaults(),
                             {HistoryTransaction{HistoryTransactionID{4}, "Move", delta}}, {});
        EditorStore store(scene, providers(), std::move(history));
        const Observed observed = Observed::of(store);
        const EventLog log;
        log.attach(store);

        EXPECT_EQ(store.undo().error(), c.error);
        // The diverged case sends "reset" without a committed event: the history was emptied but
        // the scene was not changed.
        EXPECT_EQ(log.take(), c.events);
        EXPECT_EQ(store.historyState().undoCount, c.undoCountAfter);
        EXPECT_EQ(store.snapshot(), observed.snapshot);
        EXPECT_EQ(store.committedRevision(), observed.committed);
        EXPECT_EQ(store.durableRevision(), observed.durable);
    }
}

// One operation sends several events, and its list of receivers is fixed before the first.
// Removing or adding an observer inside a callback takes effect from the next operation.
TEST(EditorStoreObservers, DeliveryGoesToTheObserversRegisteredWhenItBegan) {
    std::unique_ptr<EditorStore> store = makeStore();
    std::vector<std::string> selfRemoving, late, adding;
    // Declared before the registration and captured by reference, because the callback needs the
    // identifier that addObserver returns only afterwards.
    EditorStoreObserverID selfRemovingID{};
    selfRemovingID = store->addObserver([&](const EditorStoreEvent& event) {
        selfRemoving.push_back(describe(event));
        // Runs at the first of the move's three events, yet the observer still receives the other
        // two.
        store->removeObserver(selfRemovingID);
    });
    bool added = false;
    const EditorStoreObserverID addingID = store->addObserver([&](const EditorStoreEvent& event) {
        adding.push_back(describe(event));
        // Without the flag, each event would register one more observer, and the late list and the
        // last identifier would no longer fit.
        if (!added) {
            added = true;
            store->addObserver([&](const EditorStoreEvent& heard) { late.push_back(describe(heard)); });
        }
    });
    EXPECT_EQ(selfRemovingID, EditorStoreObserverID{1});
    EXPECT_EQ(addingID, EditorStoreObserverID{2});

    // Three events go out: committed, durable and history. The late observer was added during the
    // first of them and hears none.
    move(*store);
    EXPECT_EQ(selfRemoving.size(), 3u);
    EXPECT_EQ(adding.size(), 3u);
    EXPECT_TRUE(late.empty());

    // An identifier that was not handed out is ignored and leaves the other observers in place.
    store->removeObserver(EditorStoreObserverID{99});
    // The first observer is gone and stays at 3, the second reaches 6, and the late one hears the
    // whole undo from its first event.
    ASSERT_TRUE(store->undo().has_value());
    EXPECT_EQ(selfRemoving.size(), 3u);
    EXPECT_EQ(adding.size(), 6u);
    EXPECT_EQ(late, (std::vector<std::string>{"committed 2", "durable 2 Move",
                                              "history undone 1 Move undo - redo 1 affected 1 pruned 0"}));
    // The late observer took 3. Identifier 1 is free since the removal but is not given out again,
    // so an old identifier cannot come to mean a new observer.
    EXPECT_EQ(store->addObserver([](const EditorStoreEvent&) {}), EditorStoreObserverID{4});
}

// The store is read from inside the callback at each of the three events. All see revision 1, so
// the new state is in place before the first event is sent.
TEST(EditorStoreObservers, AnObserverThatCallsBackSeesTheInstalledState) {
    std::unique_ptr<EditorStore> store = makeStore();
    std::vector<std::uint64_t> seen;
    store->addObserver([&](const EditorStoreEvent&) { seen.push_back(store->committedRevision().rawValue); });
    move(*store);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 1, 1}));
}

TEST(EditorStore, BelongsToTheThreadThatMadeIt) {
    std::unique_ptr<EditorStore> store = makeStore();
    // Compares thread identifiers so that the edit runs on a thread other than the store's. The
    // thread that made the store does nothing in its turn.
    const auto fromAnotherThread = [&store] {
        const std::thread::id maker = std::this_thread::get_id();
        // Two threads at once: one of them is not the maker.
        TestThreads::runTogether(2, [&](std::size_t) {
            if (std::this_thread::get_id() != maker)
                (void)store->perform("Move", TransactionCapture::immediate, moving("A", 1));
        });
    };
#ifdef NDEBUG
    // Unchecked in a release build.
    fromAnotherThread();
    // A single commit shows that exactly one of the two threads performed the move.
    EXPECT_EQ(store->committedRevision(), StoreRevision{1});
#else
    // The threadsafe style starts the test program again for the death check instead of continuing
    // a forked copy, which suits a statement that starts threads itself. The store is then made
    // and misused within that child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(fromAnotherThread(), "another thread");
#endif
}

} // namespace vantiro
