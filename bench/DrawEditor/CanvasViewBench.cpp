// The canvas widget's own frames at 10,000 elements (the quarters document, about 1,000 of them in view),
// 1920 × 1080 view points at device ratio 2, painted through the widget's paint path (every layer whose
// generation moved drawn into its image, the three images composed) into an offscreen image, on the
// canvas's executor with one thread per core, the target receiving only the region the widget asked to
// repaint (as a paint event does):
// - a pan frame: a wheel scroll of 7 view points through the controller, then the frame (target: 8 ms);
// - a drag-preview frame with 1 and 100 selected elements moving: the store's preview update reaching the
//   projection, then the frame, where the draft and interaction layers redraw (target for one: 4 ms);
// - a hover move with one element selected: the widget's mouse-move event, the pointer record and the
//   handle hit test that chooses the cursor (target: 1 ms); a second hover also asks the scene hit test
//   over the canvas's query cache what lies under the pointer.
#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "DrawEditor/HitTesting/SceneHitTester.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "bench/Common/ShiftedStates.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantiro {

namespace {

const Log::ScopedSink canvasViewQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

constexpr int viewElementCount = 10'000;
constexpr double viewWidth = 1920;
constexpr double viewHeight = 1080;
constexpr double viewScale = 2;

QApplication& viewApplication() {
    static int argc = 1;
    static char name[] = "bench_DrawEditor";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(),
               VANTIRO_RENDERING_BUNDLE_SOURCE, 0);
        return new QApplication(argc, argv);
    }();
    return *application;
}

const SceneSnapshot& viewSnapshot() {
    static const SceneSnapshot snapshot = [] {
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::quarters);
        options.elementCount = viewElementCount;
        auto loaded =
            ExcalidrawCodec().decode(SyntheticDocument::text(options), FixedProviders::deterministic());
        if (!loaded) {
            std::fprintf(stderr, "the synthetic document did not load\n");
            std::abort();
        }
        return loaded->scene.snapshot();
    }();
    return snapshot;
}

// The quarters document covers about 14,300 × 33,300 scene units; this zoom shows about 1,000 elements.
double viewZoom() {
    const double sceneArea = 14286.0 * 33333.0;
    return std::sqrt(viewElementCount * viewWidth * viewHeight / (1000.0 * sceneArea));
}

// One window's editor objects and its canvas widget, laid out at 1920 × 1080, device ratio 2, painting into
// an offscreen image.
struct ViewBenchCanvas {
    EditorCanvasCollaborators collaborators;
    Executor executor;
    std::unique_ptr<EditorCanvasView> view;
    QImage target;

    ViewBenchCanvas() {
        viewApplication();
        auto store = std::make_shared<EditorStore>(
            *Scene::fromSnapshot(viewSnapshot()), FixedProviders::deterministic(), HistoryLimits::defaults());
        const double zoom = viewZoom();
        auto viewportState = std::make_shared<CanvasViewportState>(
            *Viewport::make(*Point::make(7143 - viewWidth / 2 / zoom, 16667 - viewHeight / 2 / zoom), zoom));
        viewportState->setScheduleMetricsPublication([](std::function<void()> action) { action(); });
        auto session = std::make_shared<EditorSession>(store, ToolID::select, false, false);
        collaborators = {store, viewportState, session,
                         std::make_shared<EditorCommandRegistry>(GridIntervalSource{}),
                         std::make_shared<DrawingDefaultsStore>()};
        view = std::make_unique<EditorCanvasView>(collaborators, &executor);
        view->resize(static_cast<int>(viewWidth), static_cast<int>(viewHeight));
        view->setBackingScaleOverride(viewScale);
        target = QImage(static_cast<int>(viewWidth * viewScale), static_cast<int>(viewHeight * viewScale),
                        QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(viewScale);
        frame();
    }

    // As a paint event would: only what the widget asked to repaint reaches the target.
    void frame() {
        QPainter painter(&target);
        view->composeFrame(painter, view->pendingRepaint().boundingRect());
    }

    // The elements nearest the middle of the view.
    std::vector<ElementState> middleElements(int count) const {
        const SceneSnapshot& snapshot = viewSnapshot();
        std::vector<std::pair<double, std::size_t>> byDistance;
        for (std::size_t index = 0; index < snapshot.elements.size(); ++index) {
            const Rect& frame = snapshot.elements[index].common().geometry.frame;
            byDistance.push_back(
                {std::hypot(frame.minX().value() - 7143, frame.minY().value() - 16667), index});
        }
        std::sort(byDistance.begin(), byDistance.end());
        std::vector<ElementState> states;
        for (int taken = 0; taken < count; ++taken) {
            const std::size_t index = byDistance[static_cast<std::size_t>(taken)].second;
            states.push_back({snapshot.elements[index], static_cast<std::int64_t>(index)});
        }
        return states;
    }
};

void BM_ViewPanFrame(benchmark::State& state) {
    ViewBenchCanvas canvas;
    int frame = 0;
    for (auto _ : state) {
        const double dx = (frame++ % 20) < 10 ? 7.0 : -7.0;
        canvas.view->controller().scroll({Point::make(960, 540), dx, 0, {}});
        canvas.frame();
    }
    state.counters["staticDraws"] = canvas.view->layerDrawCount(0);
    state.counters["staticPartialDraws"] =
        dynamic_cast<const StaticSceneView&>(canvas.view->controller().layer(0)).partialDrawCount();
    state.counters["targetMs"] = 8;
}

void BM_ViewDragPreviewFrame(benchmark::State& state) {
    const int moving = static_cast<int>(state.range(0));
    ViewBenchCanvas canvas;
    const std::vector<ElementState> base = canvas.middleElements(moving);
    std::vector<GestureTarget> targets;
    std::unordered_set<ElementID> ids;
    for (const ElementState& moved : base) {
        targets.push_back(GestureTarget::existing(moved.element.id()));
        ids.insert(moved.element.id());
    }
    EditorStore& store = *canvas.collaborators.store;
    canvas.collaborators.session->select(ids);
    canvas.frame();
    if (!store.beginGesture(GestureID{1}, "Move", targets)) {
        state.SkipWithError("the gesture did not begin");
        return;
    }
    const auto update = [&](double dx) {
        return store.updateGesture(GestureID{1}, BenchElements::shiftedStates(base, dx)).has_value();
    };
    // The first update builds the committed scene's indexes once per committed scene; then the static layer
    // redraws without the moving elements. Both stay out of the timed frames.
    if (!update(1.0)) {
        state.SkipWithError("the preview was refused");
        return;
    }
    canvas.frame();
    const int staticDraws = canvas.view->layerDrawCount(0);
    int frame = 0;
    for (auto _ : state) {
        if (!update((++frame % 10) * 3.0)) {
            state.SkipWithError("the preview was refused");
            return;
        }
        canvas.frame();
    }
    state.counters["staticRedraws"] = canvas.view->layerDrawCount(0) - staticDraws;
}

void hoverMove(benchmark::State& state, bool withSceneHitTest) {
    ViewBenchCanvas canvas;
    const std::vector<ElementState> selected = canvas.middleElements(1);
    canvas.collaborators.session->select({selected.front().element.id()});
    canvas.frame();
    ElementQueryCache cache;
    const SceneHitTester hitTester;
    int frame = 0;
    std::size_t candidates = 0;
    for (auto _ : state) {
        const QPointF at(900 + (frame % 50) * 3, 500 + (frame % 30) * 2);
        ++frame;
        QMouseEvent move(QEvent::MouseMove, at, canvas.view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.view.get(), &move);
        if (withSceneHitTest) {
            const CanvasProjection& projection = canvas.view->controller().projection();
            candidates += hitTester
                              .hitTest(*Point::make(at.x(), at.y()), projection.snapshot(),
                                       projection.transform(), {}, cache)
                              .candidates.size();
        }
    }
    benchmark::DoNotOptimize(candidates);
}

void BM_ViewHoverMove(benchmark::State& state) {
    hoverMove(state, false);
}
void BM_ViewHoverMoveWithSceneHitTest(benchmark::State& state) {
    hoverMove(state, true);
}

} // namespace

BENCHMARK(BM_ViewPanFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewDragPreviewFrame)
    ->Arg(1)
    ->Arg(100)
    ->ArgNames({"moving"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ViewHoverMove)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ViewHoverMoveWithSceneHitTest)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace vantiro
