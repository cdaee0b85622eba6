/*
 * Tests for what happens to an editor when its window loses activation or closes. The bridge
 * watches a window's events and asks the coordinator, which first settles the opacity drag through
 * a callback and then the attached canvas. Its outcome decides whether the close event reaches the
 * window, is refused, or is refused and issued again later. A scripted canvas and a counting
 * window record who was asked and how often, and a test log sink captures the refusal lines. The
 * accessor that reports a view's current window is tested on its own at the end.
 */
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "DrawEditor/Style/StyleOpacityGesture.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "Vantiro/Lifecycle/DocumentWindowAccessor.hpp"
#include "Vantiro/Lifecycle/DocumentWindowLifecycleBridge.hpp"
#include "Vantiro/Lifecycle/EditorWindowLifecycleCoordinator.hpp"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QResizeEvent>

#include <functional>
#include <memory>

namespace vantiro {

namespace {

using namespace VantiroTest;

// Answers as scripted and counts what it was asked.
struct FakeCanvas final : WindowLifecycleCanvas {
    EditorCanvasDeactivationOutcome deactivation = EditorCanvasDeactivationOutcome::idle();
    EditorCanvasClosePreparation closing = EditorCanvasClosePreparation::ready();
    // Runs while the canvas is being asked, so a test can look at the state of other objects at
    // exactly that moment.
    std::function<void()> onPrepareForClose;
    int deactivations = 0, closePreparations = 0, afterCloseTeardowns = 0, interactionTeardowns = 0;

    EditorCanvasDeactivationOutcome deactivate() override {
        ++deactivations;
        return deactivation;
    }
    EditorCanvasClosePreparation prepareForClose() override {
        ++closePreparations;
        if (onPrepareForClose)
            onPrepareForClose();
        return closing;
    }
    void tearDownAfterClose() override { ++afterCloseTeardowns; }
    void tearDownInteractions() override { ++interactionTeardowns; }
};

// A document window whose own close handling (the save prompt) and resizes are counted.
class CountingWindow final : public QWidget {
public:
    int closeEvents = 0;
    int resizeEvents = 0;
    bool acceptClose = true;

protected:
    // Replaces QWidget's own handling, so acceptClose alone decides. The count goes up only when
    // the event got past the bridge's filter.
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        event->setAccepted(acceptClose);
    }
    void resizeEvent(QResizeEvent*) override { ++resizeEvents; }
};

// Installs a log sink for each test, so the refusal lines that a test reads are its own.
class WindowLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }

    std::vector<std::string> refusalLines() const {
        std::vector<std::string> lines;
        // Only error records of this one log category are kept, in order; lines on other levels do
        // not disturb the comparisons.
        for (const Log::Record& record : sink->records("com.vantiro.mac.editor", "window-lifecycle"))
            if (record.level == Log::Level::error)
                lines.push_back(record.message);
        return lines;
    }

    // Declared before the guard that installs it, so the guard is built from a live sink and is
    // destroyed first.
    std::shared_ptr<Log::TestSink> sink = std::make_shared<Log::TestSink>();
    Log::ScopedSink scoped{sink};
};

TEST_F(WindowLifecycleTest, DeactivationSettlesTheOpacityDragAndTheCanvas) {
    using Category = WindowLifecycleRefusalCategory;
    // One row gives both scripted answers and the outcome they must combine to; line is null when
    // nothing may be logged.
    struct Case {
        const char* label;
        bool opacityCancels;
        EditorCanvasDeactivationOutcome canvas;
        WindowDeactivationOutcome expected;
        const char* line;
    };
    // In the last row the canvas cancels its gesture successfully, yet the outcome is the opacity
    // refusal: a refusal by the drag outweighs what the canvas reports.
    const Case cases[] = {
        {"nothing running", true, EditorCanvasDeactivationOutcome::idle(), WindowDeactivationOutcome::idle(),
         nullptr},
        {"a gesture cancelled", true, EditorCanvasDeactivationOutcome::cancelled(),
         WindowDeactivationOutcome::cancelled(), nullptr},
        {"a gesture that refuses", true,
         EditorCanvasDeactivationOutcome::blocked(EditorCanvasLifecycleFailure::continuousInteraction),
         WindowDeactivationOutcome::refused(Category::continuousInteraction),
         "window lifecycle refused stage=deactivate category=continuous-interaction"},
        {"an opacity drag that refuses", false, EditorCanvasDeactivationOutcome::cancelled(),
         WindowDeactivationOutcome::refused(Category::opacityInteraction),
         "window lifecycle refused stage=deactivate category=opacity-interaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The sink lives as long as the fixture, so lines from the previous row have to go before
        // this one is compared.
        sink->clear();
        // The coordinator is given the canvas by reference, so the canvas is declared first and
        // outlives it.
        FakeCanvas canvas;
        canvas.deactivation = c.canvas;
        EditorWindowLifecycleCoordinator coordinator([&] { return c.opacityCancels; });
        coordinator.canvasDidAttach(canvas);
        EXPECT_EQ(coordinator.prepareForDeactivation(), c.expected);
        EXPECT_EQ(canvas.deactivations, 1) << "the canvas settles even after an opacity refusal";
        EXPECT_EQ(refusalLines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}

TEST_F(WindowLifecycleTest, ClosePreparationRefusesWhatCannotSettle) {
    using Category = WindowLifecycleRefusalCategory;
    struct Case {
        const char* label;
        bool opacityCancels;
        EditorCanvasClosePreparation canvas;
        WindowClosePreparation expected;
        // Unlike deactivation, a close stops at the opacity refusal: the canvas is then asked 0
        // times, so no text edit is made durable for a close that will not happen.
        int canvasAsked;
        const char* line;
    };
    const Case cases[] = {
        {"ready", true, EditorCanvasClosePreparation::ready(), WindowClosePreparation::ready(), 1, nullptr},
        {"a text edit made durable", true, EditorCanvasClosePreparation::readyAfterDurableTextEdit(),
         WindowClosePreparation::readyAfterDurableTextEdit(), 1, nullptr},
        {"a retained text edit", true,
         EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::textTransaction),
         WindowClosePreparation::refused(Category::textTransaction), 1,
         "window lifecycle refused stage=close category=text-transaction"},
        {"an opacity drag that refuses", false, EditorCanvasClosePreparation::ready(),
         WindowClosePreparation::refused(Category::opacityInteraction), 0,
         "window lifecycle refused stage=close category=opacity-interaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sink->clear();
        FakeCanvas canvas;
        canvas.closing = c.canvas;
        EditorWindowLifecycleCoordinator coordinator([&] { return c.opacityCancels; });
        coordinator.canvasDidAttach(canvas);
        EXPECT_EQ(coordinator.prepareForClose(), c.expected);
        EXPECT_EQ(canvas.closePreparations, c.canvasAsked);
        EXPECT_EQ(refusalLines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        // The canvas of a window that went through a close preparation gets the after-close teardown.
        coordinator.canvasWillDetach(canvas);
        // Exactly one of the two teardowns runs. After a refusal the window was never prepared, so
        // its canvas gets only the interaction teardown.
        const bool prepared = c.expected.kind != WindowClosePreparation::Kind::refused;
        EXPECT_EQ(canvas.afterCloseTeardowns, prepared ? 1 : 0);
        EXPECT_EQ(canvas.interactionTeardowns, prepared ? 0 : 1);
    }

    // A second canvas detaches after the first has been prepared. It must neither receive the
    // after-close teardown nor use up the prepared state that belongs to the first.
    EditorWindowLifecycleCoordinator coordinator([] { return true; });
    FakeCanvas remembered, other;
    coordinator.canvasDidAttach(remembered);
    EXPECT_EQ(coordinator.prepareForClose(), WindowClosePreparation::ready());
    coordinator.canvasWillDetach(other);
    EXPECT_EQ(other.interactionTeardowns, 1) << "a canvas that is not the remembered one";
    EXPECT_TRUE(coordinator.isPreparedForClose());
}

TEST_F(WindowLifecycleTest, CancelsTheOpacityDragBeforeTheCanvasIsAsked) {
    const auto document = twoRectangles();
    EditorWindowObjects window(document->store());
    window.session.selectAll();
    StyleOpacityGesture opacity(window.session, *window.store, window.defaults);
    ASSERT_TRUE(opacity.begin());
    // Moves the drag to a new value so that there is a change to lose; the undo count of 0 below
    // then tells a cancel from a commit.
    opacity.update(*Opacity::make(Scalar::constant(40.0)));

    FakeCanvas canvas;
    // Starts as true so that the check below also fails if the hook is never called.
    bool dragRunningWhenAsked = true;
    canvas.onPrepareForClose = [&] { dragRunningWhenAsked = opacity.isActive(); };
    // Wraps the real gesture as the coordinator's opacity callback, in place of the fixed answers
    // used in the tests above.
    EditorWindowLifecycleCoordinator coordinator(
        EditorWindowLifecycleCoordinator::cancellingOpacityGesture(opacity));
    coordinator.canvasDidAttach(canvas);

    EXPECT_EQ(coordinator.prepareForClose(), WindowClosePreparation::ready());
    EXPECT_FALSE(dragRunningWhenAsked);
    EXPECT_FALSE(window.store->hasActiveGesture());
    EXPECT_EQ(window.store->historyState().undoCount, 0) << "the drag was cancelled, not committed";
    EXPECT_TRUE(refusalLines().empty());
}

// Follows the close that takes two passes. The first is refused and a second is queued, which runs
// from the event loop and goes through without a new preparation.
TEST_F(WindowLifecycleTest, ACloseThatMadeATextEditDurableIsRefusedOnceAndIssuedAgain) {
    auto coordinator = std::make_shared<EditorWindowLifecycleCoordinator>([] { return true; });
    FakeCanvas canvas;
    canvas.closing = EditorCanvasClosePreparation::readyAfterDurableTextEdit();
    coordinator->canvasDidAttach(canvas);
    DocumentWindowLifecycleBridge bridge(coordinator, &DocumentWindowLifecycleBridge::defaultRedispatch);
    CountingWindow window;
    window.show();
    bridge.attach(&window);

    // close() returns false because the bridge stopped the event before the window's own handler
    // saw it.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(window.closeEvents, 0) << "the save prompt comes after the preparation";
    EXPECT_TRUE(window.isVisible());
    // Delivers the queued second close; until the event loop runs, the window stays open.
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas.closePreparations, 1) << "the second pass is not prepared again";
    EXPECT_EQ(window.closeEvents, 1);
    EXPECT_FALSE(window.isVisible());
    // The prepared pass must end with the close it was meant for. If it stayed on, the close below
    // would skip its preparation and the blocked canvas would not be asked.
    EXPECT_FALSE(bridge.isRunningPreparedPass());

    // A refused close keeps the window open and never reaches its own handling.
    canvas.closing = EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::textDerivation);
    window.show();
    EXPECT_FALSE(window.close());
    // Gives a wrongly queued second close the chance to run, so the checks below show that a
    // blocked close is not issued again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.closeEvents, 1);
    // Just one line is expected, so the first close, refused only to be repeated, must not have
    // been logged as a refusal.
    EXPECT_EQ(refusalLines(),
              std::vector<std::string>{"window lifecycle refused stage=close category=text-derivation"});
}

TEST_F(WindowLifecycleTest, BridgeWatchesOneWindowAndPassesOtherEventsOn) {
    auto coordinator = std::make_shared<EditorWindowLifecycleCoordinator>([] { return true; });
    FakeCanvas canvas;
    canvas.deactivation = EditorCanvasDeactivationOutcome::cancelled();
    coordinator->canvasDidAttach(canvas);
    int redispatched = 0;
    // Counts the request and drops the callable, so an unexpected second close would show up in
    // the count instead of running.
    DocumentWindowLifecycleBridge bridge(coordinator, [&](std::function<void()>) { ++redispatched; });
    CountingWindow first, second;
    bridge.attach(&first);
    // Attaching the same window again must change nothing; one activation event still has to count
    // as one deactivation below.
    bridge.attach(&first);

    // The windows are never shown, so neither is active, and the bridge has to read this event as
    // a loss of activation. sendEvent() delivers directly, so no event loop is needed.
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&first, &activation);
    EXPECT_EQ(canvas.deactivations, 1) << "a window that is no longer active deactivates its editor";
    QResizeEvent resize(QSize(10, 10), QSize(5, 5));
    QCoreApplication::sendEvent(&first, &resize);
    EXPECT_EQ(first.resizeEvents, 1);

    // Attaching another window lets go of the first, so its events must stop reaching the
    // coordinator.
    bridge.attach(&second);
    QCoreApplication::sendEvent(&first, &activation);
    EXPECT_EQ(canvas.deactivations, 1) << "the first window is no longer watched";
    QCoreApplication::sendEvent(&second, &activation);
    EXPECT_EQ(canvas.deactivations, 2);

    // Null detaches the bridge without a replacement.
    bridge.attach(nullptr);
    EXPECT_EQ(bridge.window(), nullptr);
    EXPECT_EQ(redispatched, 0);
    EXPECT_TRUE(refusalLines().empty());
}

TEST_F(WindowLifecycleTest, AccessorReportsTheWindowItsViewMovesInto) {
    std::vector<QWidget*> reported;
    DocumentWindowAccessor accessor{[&](QWidget* window) { reported.push_back(window); }};
    QWidget first, second;
    // Creating the view inside a parent already counts as a move and gives the first report.
    WindowReportingView* view = accessor.makeView(&first);
    view->setParent(&second);
    // Leaves the view without a parent, which is reported as null. No widget owns it any more, so
    // the test has to delete it itself.
    view->setParent(nullptr);
    EXPECT_EQ(reported, (std::vector<QWidget*>{&first, &second, nullptr}));
    delete view;
}

} // namespace

} // namespace vantiro
