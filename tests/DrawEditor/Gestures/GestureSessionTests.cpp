/*
 * Drives gesture sessions from press through drag to release or cancel, and checks the phase a
 * session ends in, the exact calls its sink received and what the store then holds. The harness's
 * press supplies a drawing provider for a tool, while the two providers defined here supply a move
 * of a stored element and a draft that fails. A gesture opens in the store with its first usable
 * draft rather than at the press, so an expected call list starts with begin followed by update.
 * The lists are compared whole, so an extra, lost or reordered call fails the test.
 */
#include "DrawEditor/DraftProviders/GenericShapeDraftProvider.hpp"
#include "DrawEditor/Gestures/EditorGestureSession.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Gestures/GestureTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {

using Strings = std::vector<std::string>;

// These combine with the | operator, as the last case of the first table does with shift and
// option.
const GestureModifiers shiftKey = GestureModifiers::shift();
const GestureModifiers optionKey = GestureModifiers::option();
const GestureModifiers commandKey = GestureModifiers::command();

Rect committedFrame(const Element& element) {
    return element.common().geometry.frame;
}

// Moves one existing element by the drag; a drag that ends where it began changes nothing.
class SessionTestMoveProvider final : public GestureDraftProvider {
public:
    SessionTestMoveProvider(Element element, ElementProviders providers)
        : element_(std::move(element)), providers_(std::move(providers)) {}

    // The label is returned by reference, so the string is static and outlives the call.
    const std::string& label() const override {
        static const std::string name = "Move";
        return name;
    }
    // An existing target makes the gesture an edit of an element the store already holds, where a
    // drawing tool would announce an insertion.
    std::vector<GestureTarget> targets() const override { return {GestureTarget::existing(element_.id())}; }
    std::expected<std::vector<ElementState>, GestureDraftError> draft(Point origin, Point current,
                                                                      GestureModifiers, double) override {
        // The result is dereferenced unchecked, so the two points must have a vector between them;
        // the small view coordinates used here do.
        const Vector by = *origin.vectorTo(current);
        // Without movement the stored element itself goes back, so the final state equals the
        // baseline and the commit has nothing to record.
        if (by == Vector::zero())
            return std::vector<ElementState>{ElementState{element_, 0}};
        // The shift is measured from the press point and applied to the element as it was at the
        // press, so successive drafts replace each other instead of adding up.
        return std::vector<ElementState>{
            ElementState{VANTIRO_MUST(ElementEdits::translated(element_, by, providers_)), 0}};
    }
    // No release counts as too small, so one on the press point still reaches commit and the store
    // decides whether anything changed.
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers, Point, Point) const override {
        return false;
    }

private:
    // Must match the element in the store when the gesture begins, since the drafts are all
    // computed from this copy.
    Element element_;
    ElementProviders providers_;
};

// Every draft is a line pulled back onto its start.
class SessionTestZeroLengthProvider final : public GestureDraftProvider {
public:
    const std::string& label() const override {
        static const std::string name = "Add Line";
        return name;
    }
    // The identifier is only announced as a target; no draft ever carries an element for it.
    std::vector<GestureTarget> targets() const override { return {GestureTarget::insertion(id("never"))}; }
    std::expected<std::vector<ElementState>, GestureDraftError> draft(Point, Point, GestureModifiers,
                                                                      double) override {
        // The error comes back for any pair of points, so the session never receives a state it
        // could preview.
        return std::unexpected(LinearDrawingGeometryError::zeroLength);
    }
    // Answering false leaves the draft error as the sole reason that nothing is stored.
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers, Point, Point) const override {
        return false;
    }
};

} // namespace

// Press, one move and one release must give one begin, one update and one commit, whichever
// modifiers are held.
TEST(GestureSession, RectangleDragCommitsOneSnappedShapeAsOneUndoStep) {
    struct Case {
        const char* label;
        GestureModifiers modifiers;
        bool snapping;
        Point from, to;
        Rect frame;
    };
    // On the lattice of 20, 3 rounds to 0 while 12 and 14 round to 20. Shift takes the longer
    // side: the drag by (-40, 30) becomes 40 by 40 and still runs left and down from (100, 100).
    // Option makes the press point the centre: (10, 20) is half the size, so the frame starts at
    // (90, 80) and measures 20 by 40. With both, the half size is 20 each way.
    const Case cases[] = {
        {"snapped to the lattice", {}, true, point(3, 3), point(12, 14), *Rect::make(0, 0, 20, 20)},
        {"command draws exactly", commandKey, true, point(3, 3), point(12, 14), *Rect::make(3, 3, 9, 11)},
        {"shift gives equal sides", shiftKey, false, point(100, 100), point(60, 130),
         *Rect::make(60, 100, 40, 40)},
        {"option draws from the centre", optionKey, false, point(100, 100), point(110, 120),
         *Rect::make(90, 80, 20, 40)},
        {"shift and option together", shiftKey | optionKey, false, point(100, 100), point(110, 120),
         *Rect::make(80, 80, 40, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The existing shape takes position 0, so the drawn one must land at position 1.
        GestureHarness harness({rectangle("r", 500, 500, 10, 10)}, 1.0, c.snapping);
        harness.press(ToolID::rectangle, c.from.x.value(), c.from.y.value(), c.modifiers);
        harness.move(c.to.x.value(), c.to.y.value(), c.modifiers);
        EXPECT_EQ(harness.session.phase(), GesturePhase::active);
        // Must be checked before the release, because the preview belongs to the running gesture.
        ASSERT_TRUE(harness.store->gesturePreview());
        harness.release(c.to.x.value(), c.to.y.value(), c.modifiers);

        EXPECT_EQ(harness.session.phase(), GesturePhase::finalized);
        EXPECT_EQ(harness.sink->calls, (Strings{"begin 1 Add Rectangle", "update 1", "commit 1"}));
        const std::vector<Element> added = harness.added();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_TRUE(added[0].kind().which() == ElementKind::Case::rectangle);
        EXPECT_EQ(committedFrame(added[0]), c.frame);
        EXPECT_EQ(harness.store->historyState().undoCount, 1);
        EXPECT_EQ(harness.store->historyState().undo->label, "Add Rectangle");
        // The finalized callback must run once and name the very element that was committed.
        ASSERT_EQ(harness.finalized.size(), 1u);
        EXPECT_EQ(harness.finalized[0][0].element.id(), added[0].id());
        EXPECT_EQ(harness.finalized[0][0].position, 1);
        // One undo has to remove the whole drawing and leave just the shape that was there at the
        // start.
        ASSERT_TRUE(harness.store->undo());
        EXPECT_EQ(harness.store->snapshot().elements.size(), 1u);
    }
}

TEST(GestureSession, NothingReachesTheStoreBeforeTheThresholdAndTheDraftTakesShape) {
    // A click, and a drag that stays inside one lattice cell, store nothing.
    GestureHarness harness({});
    harness.press(ToolID::rectangle, 10, 10);
    harness.release(10, 10);
    // Both corners round to lattice point 0, since 9 and 8 lie below the half of 10. The pointer
    // has still travelled about 7.8 view points, so the movement counts as meaningful while the
    // phase stays pointing.
    harness.press(ToolID::rectangle, 3, 3);
    harness.move(9, 8);
    EXPECT_EQ(harness.session.phase(), GesturePhase::pointing);
    EXPECT_TRUE(harness.session.hasMeaningfulMovement());
    harness.release(9, 8);
    EXPECT_EQ(harness.session.phase(), GesturePhase::finalized);
    EXPECT_TRUE(harness.sink->calls.empty());
    EXPECT_TRUE(harness.finalized.empty());
    EXPECT_EQ(harness.store->historyState().undoCount, 0);
    // The value stands at 2 after two presses, although neither of them began a store gesture.
    EXPECT_EQ(harness.session.nextGestureRawValue(), 2u);

    // At zoom 10 the threshold is 4 view points (0.4 scene units); shift before it only records the keys.
    GestureHarness zoomed({}, 10.0, false);
    zoomed.press(ToolID::rectangle, 100, 100);
    // 3.999 view points is just short of the threshold, whereas the later move of exactly 4 is
    // enough to begin.
    zoomed.move(103.999, 100);
    zoomed.session.updateModifiers(shiftKey, 0.1);
    EXPECT_TRUE(zoomed.sink->calls.empty());
    EXPECT_EQ(zoomed.session.currentModifiers(), shiftKey);
    zoomed.move(100, 104);
    EXPECT_EQ(zoomed.sink->calls, (Strings{"begin 1 Add Rectangle", "update 1"}));
    ASSERT_TRUE(zoomed.store->gesturePreview());
    const Rect preview = zoomed.store->gesturePreview()->states.at(0).element.common().geometry.frame;
    // 4 view points at zoom 10 are 0.4 scene units. The division need not be exact in binary,
    // hence the tolerance.
    EXPECT_NEAR(preview.height().value(), 0.4, 1e-12);
    // Shift mid-drag re-drafts at once: a 0.4 square.
    zoomed.session.updateModifiers(shiftKey, 0.2);
    ASSERT_TRUE(zoomed.store->gesturePreview());
    const Rect square = zoomed.store->gesturePreview()->states.at(0).element.common().geometry.frame;
    // The pointer never moved sideways, so the width of 0.4 can only come from shift copying the
    // height.
    EXPECT_NEAR(square.width().value(), 0.4, 1e-12);
}

// The size is judged at the release: a flat shape is allowed as a preview during the drag but must
// not be committed.
TEST(GestureSession, AShapeReleasedWithoutWidthOrHeightStoresNothing) {
    struct Case {
        const char* label;
        Point releasedAt;
        std::size_t added;
    };
    // Pressed at (100, 100) at zoom 10 without snapping, dragged to (100, 104) so the store gesture begins.
    const Case cases[] = {
        {"back onto the press point", point(100, 100), 0},
        {"onto the press point's row", point(130, 100), 0},
        {"onto the press point's column", point(100, 130), 0},
        {"away from both", point(130, 130), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GestureHarness harness({}, 10.0, false);
        harness.press(ToolID::rectangle, 100, 100);
        // Straight down by 4 view points gives a preview of zero width, so each case starts with a
        // gesture already open in the store.
        harness.move(100, 104);
        ASSERT_TRUE(harness.store->gesturePreview());
        harness.release(c.releasedAt.x.value(), c.releasedAt.y.value(), {});
        EXPECT_EQ(harness.session.phase(), GesturePhase::finalized);
        EXPECT_EQ(harness.added().size(), c.added);
        // The expected number of added shapes serves for the undo steps and the finalized
        // callbacks too, because a stored shape brings one of each.
        EXPECT_EQ(harness.store->historyState().undoCount, static_cast<int>(c.added));
        EXPECT_EQ(harness.finalized.size(), c.added);
        EXPECT_FALSE(harness.store->gesturePreview());
        // The open store gesture must be closed either way; a release that stores nothing ends it
        // with cancel, not with silence.
        EXPECT_EQ(harness.sink->calls.back(), c.added == 0 ? "cancel 1" : "commit 1");
    }
}

// Whichever step fails, the session must end cancelled, the store must hold no open gesture and
// the scene must equal the one before the press.
TEST(GestureSession, ProviderAndStoreErrorsEndCancelledWithTheDrawingUnchanged) {
    struct Case {
        const char* label;
        std::optional<std::string> refused;
        bool unavailableLattice;
        Strings calls;
    };
    // The lists show how far each case gets. Without a lattice no draft exists, so nothing is
    // called. A refused begin opened nothing and needs no cancel. A refused update or commit
    // leaves the store gesture open, so cancel follows.
    const Case cases[] = {
        {"unavailable lattice fails the first draft pass", std::nullopt, true, {}},
        {"refused begin", "begin", false, {"begin 1 Add Rectangle"}},
        {"refused update", "update", false, {"begin 1 Add Rectangle", "update 1", "cancel 1"}},
        {"refused commit",
         "commit",
         false,
         {"begin 1 Add Rectangle", "update 1", "update 1", "commit 1", "cancel 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GestureHarness harness({rectangle("r", 0, 0, 10, 10)});
        // At zoom 1e-300 no permitted level brings the grid interval to a usable size on screen.
        // The transform is replaced before the press because the press reads the zoom for its snap
        // context.
        if (c.unavailableLattice)
            harness.transform = ViewportTransform(viewport(0, 0, 1e-300), metrics(0, 0, 800, 600));
        harness.sink->refused = c.refused;
        const SceneSnapshot before = harness.store->snapshot();
        harness.press(ToolID::rectangle, 3, 3);
        harness.move(40, 40);
        // Only the refused commit is still live here, which is why its list alone has a second
        // update.
        if (harness.session.isLive())
            harness.move(60, 60);
        // In the other cases the session has already ended, and this late release must add no
        // call.
        harness.release(60, 60);
        EXPECT_EQ(harness.session.phase(), GesturePhase::cancelled);
        EXPECT_EQ(harness.sink->calls, c.calls);
        EXPECT_FALSE(harness.store->hasActiveGesture());
        EXPECT_EQ(harness.store->snapshot(), before);
        EXPECT_TRUE(harness.finalized.empty());
        EXPECT_EQ(harness.store->historyState().undoCount, 0);
    }
}

TEST(GestureSession, CancelAndNewPressesDiscardTheRunningStoreGesture) {
    GestureHarness harness({rectangle("r", 0, 0, 10, 10)});
    harness.press(ToolID::rectangle, 3, 3);
    harness.move(40, 40);
    // A press while live cancels the running gesture; the next one has the next identifier.
    harness.press(ToolID::ellipse, 100, 100);
    EXPECT_EQ(harness.sink->calls, (Strings{"begin 1 Add Rectangle", "update 1", "cancel 1"}));
    // The identifier is assigned at the press, before any movement and before the store hears of
    // the gesture.
    EXPECT_EQ(harness.session.activeGestureID(), GestureID{2});
    harness.move(140, 140);
    EXPECT_TRUE(harness.store->gesturePreview());
    // Escape: the preview goes, the committed scene stays.
    EXPECT_TRUE(harness.session.cancel());
    EXPECT_EQ(harness.session.phase(), GesturePhase::cancelled);
    EXPECT_FALSE(harness.store->gesturePreview());
    EXPECT_EQ(harness.store->snapshot().elements.size(), 1u);
    // Cancelling a session that is already cancelled succeeds as well.
    EXPECT_TRUE(harness.session.cancel());

    // A store that holds no such gesture any more has nothing to cancel; any other refusal keeps the
    // session live.
    harness.press(ToolID::ellipse, 100, 100);
    harness.move(140, 140);
    // The sink now answers with its default error, baselineChanged, without passing the cancel on.
    harness.sink->refused = "cancel";
    EXPECT_FALSE(harness.session.cancel());
    EXPECT_EQ(harness.session.phase(), GesturePhase::active);
    // The same call is refused again, but this error tells the session that the store has nothing
    // left to cancel.
    harness.sink->refusal = GestureError::noActiveGesture();
    EXPECT_TRUE(harness.session.cancel());
    EXPECT_EQ(harness.session.phase(), GesturePhase::cancelled);
    harness.sink->refused.reset();
    // The recording sink answered both cancels itself, so the real store still holds the third
    // gesture and has to be told directly.
    ASSERT_TRUE(harness.store->cancelGesture(GestureID{3}));
}

// A commit can succeed without a transaction; the finalized callback must then stay silent.
TEST(GestureSession, FinalizesOnlyWhenTheCommitRecordedATransaction) {
    GestureHarness harness({rectangle("r", 0, 0, 10, 10)});
    const Element moved = harness.store->snapshot().elements[0];
    const auto moveProvider = [&] {
        return std::make_unique<SessionTestMoveProvider>(moved, harness.store->providers());
    };
    // Out and back: the gesture ran, but its final state is the baseline, so nothing is recorded.
    harness.session.begin(moveProvider(), point(5, 5), harness.transform, {}, 0.0);
    harness.move(50, 5);
    harness.release(5, 5);
    EXPECT_EQ(harness.sink->calls, (Strings{"begin 1 Move", "update 1", "commit 1"}));
    EXPECT_TRUE(harness.finalized.empty());
    EXPECT_EQ(harness.store->historyState().undoCount, 0);

    // The first gesture recorded nothing, so the element captured at the start still matches the
    // store and can serve as the baseline again.
    harness.session.begin(moveProvider(), point(5, 5), harness.transform, {}, 0.0);
    harness.move(50, 5);
    harness.release(45, 5);
    ASSERT_EQ(harness.finalized.size(), 1u);
    EXPECT_EQ(harness.store->historyState().undo->label, "Move");
}

// Dragged past the range a document holds, the shape stays at the last place within it, and a release out
// there puts it down at that place.
TEST(GestureSession, ADragPastTheFilesRangeKeepsTheLastPreviewWithinIt) {
    GestureHarness harness({rectangle("r", 999'800, 0, 10, 10)}, 1.0, false);
    const Element dragged = harness.store->snapshot().elements[0];
    harness.session.begin(std::make_unique<SessionTestMoveProvider>(dragged, harness.store->providers()),
                          point(5, 5), harness.transform, {}, 0.0);
    // By 100 the shape reaches 999,900, which the store accepts. By 500 it would reach 1,000,300,
    // outside the range, so the second update is refused and the earlier preview stays.
    harness.move(105, 5);
    harness.move(505, 5);
    EXPECT_EQ(harness.session.phase(), GesturePhase::active);
    ASSERT_TRUE(harness.store->gesturePreview());
    EXPECT_EQ(committedFrame(harness.store->gesturePreview()->states.at(0).element),
              *Rect::make(999'900, 0, 10, 10));
    harness.release(605, 5);
    EXPECT_EQ(harness.session.phase(), GesturePhase::finalized);
    // Refused calls are listed too: the second update is the refused one, and the first commit,
    // for 1,000,400, is refused before the session commits the last accepted state.
    EXPECT_EQ(harness.sink->calls, (Strings{"begin 1 Move", "update 1", "update 1", "commit 1", "commit 1"}));
    EXPECT_EQ(committedFrame(harness.store->snapshot().elements[0]), *Rect::make(999'900, 0, 10, 10));
    EXPECT_EQ(harness.store->historyState().undoCount, 1);
}

// Unlike an unavailable lattice, a zero length does not cancel the session: it goes on pointing,
// and the release finalizes it without a call to the sink.
TEST(GestureSession, ZeroLengthWithoutAPreviewStoresNothing) {
    GestureHarness harness({});
    harness.session.begin(std::make_unique<SessionTestZeroLengthProvider>(), point(5, 5), harness.transform,
                          {}, 0.0);
    harness.move(50, 5);
    EXPECT_EQ(harness.session.phase(), GesturePhase::pointing);
    harness.release(50, 5);
    EXPECT_EQ(harness.session.phase(), GesturePhase::finalized);
    EXPECT_TRUE(harness.sink->calls.empty());
    EXPECT_TRUE(harness.finalized.empty());
}

// On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier, so
// the two names cross over here.
TEST(GestureModifiers, QtKeysMapToTheGestureRoles) {
    EXPECT_EQ(GestureModifiers::fromQt(Qt::ControlModifier), commandKey);
    EXPECT_EQ(GestureModifiers::fromQt(Qt::AltModifier), optionKey);
    EXPECT_EQ(GestureModifiers::fromQt(Qt::MetaModifier), GestureModifiers::control());
    EXPECT_EQ(GestureModifiers::fromQt(Qt::ShiftModifier | Qt::ControlModifier), shiftKey | commandKey);
    // Shift and command are separate bits, 1 and 4 between them, that add up to 5.
    EXPECT_EQ((shiftKey | commandKey).rawValue, 5);
    // Event times arrive in milliseconds and are turned into seconds.
    EXPECT_EQ(GestureEventTime::seconds(1320), 1.32);
}
