/*
 * Checks when the viewport state tells its observers of a change, and when the zoom actions built
 * on it are available. A viewport change is published at once, while new metrics are stored at
 * once but announced later, through a scheduler that a test can replace. The recorder does so and
 * collects the deferred actions, so a test decides when the turn ends. One test leaves the default
 * scheduler in place and runs Qt's event loop instead.
 */
#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "DrawEditor/Viewport/CanvasZoomActions.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
// Records what the state publishes and holds back the deferred publications until the test runs them.
struct ViewportStateRecorder {
    std::shared_ptr<CanvasViewportState> state;
    std::vector<std::string> heard;
    std::vector<std::function<void()>> pending;

    explicit ViewportStateRecorder(const Viewport& start)
        : state(std::make_shared<CanvasViewportState>(start)) {
        QObject::connect(state.get(), &CanvasViewportState::willChange, [this] { heard.push_back("will"); });
        QObject::connect(state.get(), &CanvasViewportState::viewportChanged, [this](const Viewport& v) {
            // std::to_string writes six decimals, so zoom 2 is heard as "viewport 2.000000".
            heard.push_back("viewport " + std::to_string(v.zoom().value()));
        });
        state->setScheduleMetricsPublication(
            [this](std::function<void()> action) { pending.push_back(action); });
    }

    void runPending() {
        // The list is emptied before the first action runs, so an action that schedules another
        // adds it to the next run and doesn't disturb this loop.
        for (const auto& action : std::exchange(pending, {}))
            action();
    }
};
} // namespace

TEST(CanvasViewportStatePublishing, PublishesOnlyRealChangesToObserversRegisteredBeforeIt) {
    ViewportStateRecorder recorder(viewport(0, 0, 1));
    CanvasViewportState& state = *recorder.state;
    std::vector<std::string> calls;
    std::optional<QMetaObject::Connection> late;
    const QMetaObject::Connection first =
        QObject::connect(&state, &CanvasViewportState::viewportSet, [&](const Viewport& v) {
            calls.push_back("first " + std::to_string(v.zoom().value()));
            // Connected during a delivery: first called at the next change.
            if (!late)
                late = QObject::connect(&state, &CanvasViewportState::viewportSet,
                                        [&](const Viewport&) { calls.push_back("late"); });
        });

    // Equal to the viewport it started with, so nothing is sent.
    state.setViewport(viewport(0, 0, 1));
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(calls.empty());

    state.setViewport(viewport(0, 0, 2));
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"will", "viewport 2.000000"}));
    // The observer connected during this delivery isn't called in it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2.000000"}));
    ASSERT_TRUE(late);

    calls.clear();
    state.setViewport(viewport(1, 0, 2));
    // Both observers hear this one, since the late connection was in place before the change.
    EXPECT_EQ(calls.size(), 2u);

    // Disconnecting twice is harmless.
    EXPECT_TRUE(QObject::disconnect(first));
    EXPECT_FALSE(QObject::disconnect(first));
    calls.clear();
    state.setViewport(viewport(2, 0, 2));
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));

    // viewportSet comes last, and a binding's plain write does not send it.
    recorder.heard.clear();
    calls.clear();
    QObject::connect(&state, &CanvasViewportState::viewportSet,
                     [&](const Viewport&) { recorder.heard.push_back("set"); });
    state.setViewport(viewport(3, 0, 2));
    state.assignViewport(viewport(4, 0, 2));
    // The first three entries are from setViewport(), the last two from assignViewport(). Only x
    // moved, so both report zoom 2.
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"will", "viewport 2.000000", "set", "will", "viewport 2.000000"}));
    // One call for two changes, because this observer listens to viewportSet, which the plain
    // write leaves out.
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(CanvasViewportStateMetrics, StoresAtOnceAndPublishesOncePerTurn) {
    ViewportStateRecorder recorder(viewport(0, 0, 1));
    CanvasViewportState& state = *recorder.state;
    state.updateMetrics(metrics(0, 0, 800, 600));
    state.updateMetrics(metrics(0, 0, 1024, 768));
    state.updateMetrics(metrics(0, 0, 1024, 768, 1));
    EXPECT_EQ(state.metrics(), metrics(0, 0, 1024, 768, 1));
    // Three updates share one publication, and the newest metrics can be read before it runs.
    EXPECT_EQ(recorder.pending.size(), 1u);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(state.isMetricsPublicationScheduled());

    recorder.runPending();
    // A metrics publication sends willChange only, as the viewport itself is the same.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"will"}));
    EXPECT_FALSE(state.isMetricsPublicationScheduled());

    // Equal metrics schedule nothing; a later change schedules again.
    state.updateMetrics(metrics(0, 0, 1024, 768, 1));
    EXPECT_TRUE(recorder.pending.empty());
    state.updateMetrics(metrics(0, 0, 10, 10, 1));
    EXPECT_EQ(recorder.pending.size(), 1u);

    // A publication whose state has gone does nothing.
    recorder.state.reset();
    recorder.runPending();
    // Still the one "will" from the first publication.
    EXPECT_EQ(recorder.heard.size(), 1u);
}

TEST(CanvasViewportStateMetrics, DefaultSchedulerRunsOnceAfterTheCurrentEvent) {
    // QCoreApplication keeps references to argc and argv, so both are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "DrawEditorTests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    CanvasViewportState state(viewport(0, 0, 1));
    int willChanges = 0;
    QObject::connect(&state, &CanvasViewportState::willChange, [&] { ++willChanges; });
    state.updateMetrics(metrics(0, 0, 800, 600));
    state.updateMetrics(metrics(0, 0, 900, 600));
    // The default scheduler waits for the event loop, so nothing has been sent yet.
    EXPECT_EQ(willChanges, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(willChanges, 1);
    QCoreApplication::processEvents();
    // The two updates were announced together, and the second pass finds nothing left to run.
    EXPECT_EQ(willChanges, 1);
}

TEST(CanvasZoomActionsAvailability, NeedMetricsAndAChange) {
    ViewportStateRecorder recorder(viewport(0, 0, 1));
    const CanvasZoomActions actions(recorder.state);
    // Without metrics there is no view centre to zoom about, so each action is unavailable,
    // whatever the zoom.
    EXPECT_FALSE(actions.canZoomIn());
    EXPECT_FALSE(actions.canZoomOut());
    EXPECT_FALSE(actions.canZoomToActualSize());
    EXPECT_EQ(actions.zoomIn(), std::unexpected(CanvasZoomError::unavailable));
    EXPECT_EQ(actions.zoomToActualSize(), std::unexpected(CanvasZoomError::unavailable));
    EXPECT_TRUE(recorder.heard.empty());

    recorder.state->updateMetrics(metrics(0, 0, 800, 600));
    EXPECT_TRUE(actions.canZoomIn());
    // The zoom is already 1, so there would be no change.
    EXPECT_FALSE(actions.canZoomToActualSize());
    ASSERT_TRUE(actions.zoomIn());
    const Viewport zoomed = recorder.state->viewport();
    EXPECT_EQ(zoomed.zoom().value(), 1.1);
    // The zoom holds the scene point at the view's centre, (400, 300). At zoom 1.1 the centre is
    // 400 / 1.1 = 363.6 units from the left edge, so the origin moves to about 36.4.
    EXPECT_NEAR(zoomed.originInScene().x.value(), 400 - 400 / 1.1, 1e-9);
    EXPECT_NEAR(zoomed.originInScene().y.value(), 300 - 300 / 1.1, 1e-9);
    EXPECT_TRUE(actions.canZoomToActualSize());

    recorder.state->setViewport(viewport(0, 0, 30));
    // 30 is the highest zoom; the refused step must leave the viewport as it was.
    EXPECT_FALSE(actions.canZoomIn());
    EXPECT_EQ(actions.zoomIn(), std::unexpected(CanvasZoomError::unavailable));
    EXPECT_EQ(recorder.state->viewport(), viewport(0, 0, 30));
    EXPECT_TRUE(actions.zoomOut());
    // Written as the subtraction the step makes, so both sides round alike and can be compared
    // exactly.
    EXPECT_EQ(recorder.state->viewport().zoom().value(), 30 - 0.1);
}
