/*
 * Runs gestures against an EditorStore and checks what begin, update, commit and cancel return,
 * which revisions they move, which events observers get and what undo and redo restore. Each test
 * builds its own small store, brings it to a starting state through the helpers and, where events
 * matter, attaches an EventLog only afterwards, so that the log holds just the events of the step
 * under test. An update publishes a preview beside the committed scene, a commit turns its
 * submitted states into one history transaction, and a cancel drops the preview. After a refused
 * call the tests compare gesture, preview and revisions with their earlier values.
 */
#include "tests/DrawModel/EditorStore/EditorStoreTestSupport.hpp"

#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

using namespace StoreTest;

namespace {

// The identifier the helpers below run their gesture under. It must differ from the 1 and 8 that
// stand for other gestures in the tests.
const GestureID drag{7};

// Rebuilds the element around a changed copy of its common fields, so that only the deleted flag
// differs.
Element deleted(Element element) {
    ElementCommon common = element.common();
    common.isDeleted = true;
    return element.withCommon(std::move(common));
}

// A, B and the deleted D, bottom to top.
std::unique_ptr<EditorStore> makeStore() {
    // Positions follow the list: A is 0, B is 1 and D is 2. D counts although it is deleted, so a
    // new element goes on top at 3 and the scene then holds 4.
    return std::make_unique<EditorStore>(
        sceneOf({rectangle("A", 0, 0, 100, 100), rectangle("B", 200, 0, 50, 50),
                 deleted(rectangle("D", 400, 0, 10, 10))}),
        providers(), HistoryLimits::defaults());
}

// Shifts the element's committed state by dx and keeps its list position. The shift starts from
// the committed scene, not from a running preview, so an update by 5 followed by a commit by 30
// ends 30 away from the start, not 35.
ElementState movedState(const EditorStore& store, const std::string& identifier, double dx) {
    const ElementState state = stateOf(store, identifier);
    return ElementState{moved(state.element, dx, 0), state.position};
}

// Returns void because a failing ASSERT leaves the function it stands in with a bare return.
void begin(EditorStore& store, std::vector<GestureTarget> targets = {GestureTarget::existing(id("A"))}) {
    ASSERT_TRUE(store.beginGesture(drag, "Drag", targets).has_value());
}

// Sends a state for A alone, so it fits a gesture whose single target is A; with a second target
// the sets would not match.
void update(EditorStore& store, double dx = 5) {
    ASSERT_TRUE(store.updateGesture(drag, {movedState(store, "A", dx)}).has_value());
}

std::uint64_t raw(StoreRevision revision) {
    return revision.rawValue;
}

} // namespace

// A refused begin must neither start a gesture nor disturb the one already running, and a begin
// that succeeds is silent too: no event and no preview until the first update.
TEST(GestureBegin, RefusesInTheSpecifiedOrderAndStoresNothing) {
    struct Case {
        const char* label;
        bool running;
        std::string gestureLabel;
        std::vector<GestureTarget> targets;
        // Empty means that the begin must succeed.
        std::optional<GestureError> error;
    };
    const auto existing = [](const char* raw) { return GestureTarget::existing(id(raw)); };
    const auto insertion = [](const char* raw) { return GestureTarget::insertion(id(raw)); };
    // Cases with two faults pin the order of the checks. An empty label with no targets reports
    // the label, and A, A, X reports the duplicate A before the unknown X. The D cases show that a
    // deleted element still holds its identifier: it can be an existing target but not an
    // insertion.
    const Case cases[] = {
        {"a second begin", true, "Drag", {existing("B")}, GestureError::gestureAlreadyActive()},
        {"the empty label before the empty targets", false, "", {}, GestureError::emptyLabel()},
        {"no targets", false, "Drag", {}, GestureError::emptyTargets()},
        {"a target twice",
         false,
         "Drag",
         {existing("A"), existing("A")},
         GestureError::duplicateTarget(id("A"))},
        {"an existing and an inserted target of one identifier",
         false,
         "Drag",
         {existing("A"), insertion("A")},
         GestureError::duplicateTarget(id("A"))},
        {"the duplicate before the unknown",
         false,
         "Drag",
         {existing("A"), existing("A"), existing("X")},
         GestureError::duplicateTarget(id("A"))},
        {"an unknown existing target",
         false,
         "Drag",
         {existing("A"), existing("X")},
         GestureError::unknownExistingTarget(id("X"))},
        {"an insertion of a deleted element's identifier",
         false,
         "Drag",
         {insertion("D")},
         GestureError::insertionTargetAlreadyExists(id("D"))},
        {"a deleted element as an existing target", false, "Drag", {existing("D")}, std::nullopt},
        {"a label of one blank", false, " ", {existing("A"), insertion("N")}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<EditorStore> store = makeStore();
        if (c.running) {
            // Begun under identifier 1 and before the log is attached, so the refused begin below
            // differs from it in identifier, label and target.
            ASSERT_TRUE(store->beginGesture(GestureID{1}, "Running", {existing("A")}).has_value());
        }
        const EventLog log;
        log.attach(*store);

        const auto result = store->beginGesture(drag, c.gestureLabel, c.targets);

        EXPECT_EQ(log.take(), std::vector<std::string>{});
        // No case sends an update, so the preview revision stays at its start whether the begin
        // succeeds or not.
        EXPECT_EQ(raw(store->previewRevision()), 0u);
        if (c.error) {
            EXPECT_EQ(result.error(), *c.error);
            // A refusal leaves the activity as it was: true only in the case that had a gesture
            // running beforehand.
            EXPECT_EQ(store->hasActiveGesture(), c.running);
            // The running gesture is unaffected.
            if (c.running) {
                EXPECT_TRUE(store->cancelGesture(GestureID{1}).has_value());
            }
        } else {
            EXPECT_TRUE(result.has_value());
            EXPECT_TRUE(store->hasActiveGesture());
            EXPECT_EQ(store->gesturePreview(), std::nullopt);
        }
    }
}

// Update and commit share their checks of caller and states, so each case expects the same error
// from both and then an unchanged store.
TEST(GestureValidation, UpdateCommitAndCancelRefuseWhatDoesNotMatchTheRunningGesture) {
    struct Case {
        const char* label;
        bool running;
        GestureID caller;
        // The states for A (at its position) and the inserted N (on top).
        std::function<std::vector<ElementState>(const ElementState& a, const ElementState& n)> states;
        GestureError error;
        // True where the caller itself is wrong. Cancel takes no states, so faults in the states
        // cannot make it refuse.
        bool cancelRefused;
    };
    const GestureID other{8};
    const auto both = [](const ElementState& a, const ElementState& n) { return std::vector{a, n}; };
    const Case cases[] = {
        {"no gesture", false, drag, both, GestureError::noActiveGesture(), true},
        {"another gesture's identifier", true, other, both, GestureError::gestureIDMismatch(drag, other),
         true},
        {"a missing target", true, drag,
         [](const ElementState& a, const ElementState&) { return std::vector{a}; },
         GestureError::targetSetMismatch(), false},
        {"an element that is not a target", true, drag,
         [](const ElementState& a, const ElementState& n) {
             // A and N are both present and B stands at its real position 1, which leaves the
             // surplus element as the only fault.
             return std::vector{a, n, ElementState{rectangle("B", 0, 0, 1, 1), 1}};
         },
         GestureError::targetSetMismatch(), false},
        {"two states of one target", true, drag,
         [](const ElementState& a, const ElementState& n) {
             // N is present as well, so the repeated A is the only fault; a check that merely
             // looked for missing or foreign targets would let this through.
             return std::vector{a, n, a};
         },
         GestureError::targetSetMismatch(), false},
        {"a negative position", true, drag,
         [](const ElementState& a, const ElementState& n) {
             return std::vector{a, ElementState{n.element, -1}};
         },
         GestureError::invalidPosition(id("N"), -1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<EditorStore> store = makeStore();
        if (c.running) {
            begin(*store, {GestureTarget::existing(id("A")), GestureTarget::insertion(id("N"))});
            // Publishes a preview with A moved by 3. The refused states below move A by 9, so a
            // refused update that stored them anyway would show up as a different preview.
            ASSERT_TRUE(store
                            ->updateGesture(drag, {movedState(*store, "A", 3),
                                                   ElementState{rectangle("N", 0, 0, 5, 5), 3}})
                            .has_value());
        }
        // Taken before the refused calls, as the values they must leave in place. Without a
        // running gesture the preview is empty.
        const std::optional<GesturePreview> preview = store->gesturePreview();
        const StoreRevision previewRevision = store->previewRevision();
        const EventLog log;
        log.attach(*store);
        const std::vector<ElementState> states =
            c.states(movedState(*store, "A", 9), ElementState{rectangle("N", 0, 0, 5, 5), 3});

        // The calls run one after the other on the same store, so the commit also shows that the
        // refused update left the gesture as it was.
        EXPECT_EQ(store->updateGesture(c.caller, states).error(), GestureOperationError(c.error));
        EXPECT_EQ(store->commitGesture(c.caller, states).error(), GestureOperationError(c.error));
        // In the other cases the caller matches, so a cancel would end the gesture and break the
        // checks below.
        if (c.cancelRefused) {
            EXPECT_EQ(store->cancelGesture(c.caller).error(), GestureOperationError(c.error));
        }

        EXPECT_EQ(log.take(), std::vector<std::string>{});
        EXPECT_EQ(store->hasActiveGesture(), c.running);
        EXPECT_EQ(store->gesturePreview(), preview);
        EXPECT_EQ(store->previewRevision(), previewRevision);
        EXPECT_EQ(raw(store->committedRevision()), 0u);
    }
}

TEST(GestureValidation, APositionBeyondTheElementCountIsLeftToTheCommit) {
    std::unique_ptr<EditorStore> store = makeStore();
    begin(*store, {GestureTarget::insertion(id("N"))});
    // With N the scene would hold 4 elements, so 3 is the highest position that fits. An update
    // takes 40 all the same, while a negative position is refused at once.
    EXPECT_TRUE(store->updateGesture(drag, {ElementState{rectangle("N", 0, 0, 5, 5), 40}}).has_value());
}

// Setup brings the gesture to a stage, act takes one step, and the row lists what that step sends
// and where the store then stands.
TEST(GestureLifecycle, EachStepMovesTheTabulatedRevisionsAndSendsTheTabulatedEvents) {
    using Step = std::function<void(EditorStore&)>;
    struct Case {
        const char* label;
        Step setup;
        Step act;
        std::vector<std::string> events;
        // Totals since the store was made, setup included, whereas the events cover act alone.
        // After an update in setup, a cancel therefore sends "preview 2".
        std::uint64_t committed, durable, preview;
        bool activeAfter;
        std::int64_t undoCount;
    };
    // Submits A as the scene already holds it. The commit succeeds but yields no transaction, even
    // if a preview had shown A elsewhere.
    const auto unchangedCommit = [](EditorStore& s) {
        EXPECT_EQ(*s.commitGesture(drag, {stateOf(s, "A")}), std::nullopt);
    };
    // Moves A by 30 where the preview showed 5: the states given to the commit need not be those
    // of the last update.
    const auto movingCommit = [](EditorStore& s) {
        EXPECT_EQ(*s.commitGesture(drag, {movedState(s, "A", 30)}), HistoryTransactionID{1});
    };
    const auto beginAndUpdate = [](EditorStore& s) {
        begin(s);
        update(s);
    };
    // Ending a gesture moves the preview revision only if a preview was published, since taking it
    // away is a change of its own. A commit with changes sends its events in a fixed order:
    // committed, preview if there was one, durable, history.
    const Case cases[] = {
        {.label = "begin",
         .setup = [](EditorStore&) {},
         .act = [](EditorStore& s) { begin(s); },
         .events = {},
         .committed = 0,
         .durable = 0,
         .preview = 0,
         .activeAfter = true,
         .undoCount = 0},
        {.label = "update",
         .setup = [](EditorStore& s) { begin(s); },
         .act = [](EditorStore& s) { update(s); },
         .events = {"preview 1"},
         .committed = 0,
         .durable = 0,
         .preview = 1,
         .activeAfter = true,
         .undoCount = 0},
        {.label = "cancel, preview published",
         .setup = beginAndUpdate,
         .act = [](EditorStore& s) { EXPECT_TRUE(s.cancelGesture(drag).has_value()); },
         .events = {"preview 2"},
         .committed = 0,
         .durable = 0,
         .preview = 2,
         .activeAfter = false,
         .undoCount = 0},
        {.label = "cancel, no preview",
         .setup = [](EditorStore& s) { begin(s); },
         .act = [](EditorStore& s) { EXPECT_TRUE(s.cancelGesture(drag).has_value()); },
         .events = {},
         .committed = 0,
         .durable = 0,
         .preview = 0,
         .activeAfter = false,
         .undoCount = 0},
        {.label = "commit, nothing changed, preview published",
         .setup = beginAndUpdate,
         .act = unchangedCommit,
         .events = {"preview 2"},
         .committed = 0,
         .durable = 0,
         .preview = 2,
         .activeAfter = false,
         .undoCount = 0},
        {.label = "commit, nothing changed, no preview",
         .setup = [](EditorStore& s) { begin(s); },
         .act = unchangedCommit,
         .events = {},
         .committed = 0,
         .durable = 0,
         .preview = 0,
         .activeAfter = false,
         .undoCount = 0},
        {.label = "commit with changes, preview published",
         .setup = beginAndUpdate,
         .act = movingCommit,
         .events = {"committed 1", "preview 2", "durable 1 Drag",
                    "history committed 1 Drag undo 1 redo - affected 1 pruned 0"},
         .committed = 1,
         .durable = 1,
         .preview = 2,
         .activeAfter = false,
         .undoCount = 1},
        {.label = "commit with changes, no preview",
         .setup = [](EditorStore& s) { begin(s); },
         .act = movingCommit,
         .events = {"committed 1", "durable 1 Drag",
                    "history committed 1 Drag undo 1 redo - affected 1 pruned 0"},
         .committed = 1,
         .durable = 1,
         .preview = 0,
         .activeAfter = false,
         .undoCount = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<EditorStore> store = makeStore();
        // Must run before the log is attached, or the events of setup would be counted as those of
        // act.
        c.setup(*store);
        const EventLog log;
        log.attach(*store);
        c.act(*store);
        EXPECT_EQ(log.take(), c.events);
        EXPECT_EQ(raw(store->committedRevision()), c.committed);
        EXPECT_EQ(raw(store->durableRevision()), c.durable);
        EXPECT_EQ(raw(store->previewRevision()), c.preview);
        EXPECT_EQ(store->hasActiveGesture(), c.activeAfter);
        EXPECT_EQ(store->historyState().undoCount, c.undoCount);
    }
}

TEST(GestureLifecycle, TheUpdatePublishesTheSubmittedStatesUnderTheGesturesLabel) {
    std::unique_ptr<EditorStore> store = makeStore();
    begin(*store);
    std::optional<GesturePreview> seen;
    // Reads the preview from inside the notification, which shows that the store already holds the
    // new preview when it calls its observers.
    store->addObserver([&](const EditorStoreEvent&) { seen = store->gesturePreview(); });
    const ElementState submitted = movedState(*store, "A", 12);
    ASSERT_TRUE(store->updateGesture(drag, {submitted}).has_value());
    const GesturePreview expected{drag, "Drag", {submitted}};
    EXPECT_EQ(store->gesturePreview(), expected);
    EXPECT_EQ(seen, expected);
    // The committed scene does not see the preview.
    EXPECT_EQ(stateOf(*store, "A").element.common().geometry,
              rectangle("A", 0, 0, 100, 100).common().geometry);
}

TEST(GestureLifecycle, ACommitIsOneUndoStepAndAnInsertionIsUndoneByRemovingIt) {
    std::unique_ptr<EditorStore> store = makeStore();
    begin(*store, {GestureTarget::existing(id("A")), GestureTarget::insertion(id("N"))});
    const ElementState a = movedState(*store, "A", 40);
    ASSERT_TRUE(store->updateGesture(drag, {a, ElementState{rectangle("N", 0, 0, 5, 5), 3}}).has_value());
    // The states come in the opposite order to the targets, N before A, and N differs from its
    // preview; the commit accepts both.
    ASSERT_EQ(*store->commitGesture(drag, {ElementState{rectangle("N", 7, 7, 5, 5), 3}, a}),
              HistoryTransactionID{1});

    EXPECT_EQ(order(store->snapshot()), "A B D N");
    EXPECT_TRUE(ElementEdits::isEquivalent(stateOf(*store, "A").element, a.element));
    EXPECT_EQ(store->historyState().undo, (HistoryEntrySummary{HistoryTransactionID{1}, "Drag"}));
    // The moved A and the inserted N; B and D are untouched.
    EXPECT_EQ(store->historyState().affectedElementCount, 2);

    ASSERT_TRUE(store->undo(HistoryTransactionID{1}).has_value());
    // D is listed although deleted, so the missing N was really taken out of the scene and not
    // just flagged as deleted.
    EXPECT_EQ(order(store->snapshot()), "A B D");
    EXPECT_EQ(stateOf(*store, "A").element.common().geometry,
              rectangle("A", 0, 0, 100, 100).common().geometry);
    ASSERT_TRUE(store->redo(HistoryTransactionID{1}).has_value());
    EXPECT_EQ(order(store->snapshot()), "A B D N");
}

TEST(GestureLifecycle, AFailedCommitKeepsTheGestureAndItsPreview) {
    std::unique_ptr<EditorStore> store = makeStore();
    begin(*store, {GestureTarget::insertion(id("N"))});
    // Position 9 passes the update and fails in the commit, which alone compares it with the
    // resulting count of 4: three elements plus N.
    const std::vector<ElementState> beyond{ElementState{rectangle("N", 0, 0, 5, 5), 9}};
    ASSERT_TRUE(store->updateGesture(drag, beyond).has_value());
    const std::optional<GesturePreview> preview = store->gesturePreview();
    const SceneSnapshot snapshot = store->snapshot();
    const EventLog log;
    log.attach(*store);

    // The operation error carries a scene delta error here, where the validation tests above find
    // a gesture error in it.
    EXPECT_EQ(store->commitGesture(drag, beyond).error(),
              GestureOperationError(SceneDeltaError::targetPositionOutOfRange(id("N"), 9, 4)));
    EXPECT_EQ(log.take(), std::vector<std::string>{});
    // The gesture outlives the failed commit, so the caller still has to end it, as the cancel
    // below does.
    EXPECT_TRUE(store->hasActiveGesture());
    EXPECT_EQ(store->gesturePreview(), preview);
    EXPECT_EQ(store->snapshot(), snapshot);
    EXPECT_EQ(raw(store->committedRevision()), 0u);

    EXPECT_TRUE(store->cancelGesture(drag).has_value());
    // The update before the log took revision 1 and the failed commit took none, so clearing the
    // preview is 2.
    EXPECT_EQ(log.take(), std::vector<std::string>{"preview 2"});
    EXPECT_EQ(store->snapshot(), snapshot);
}

} // namespace vantiro
