// The canvas layers' frames at 1,000, 10,000 and 50,000 elements (the quarters document: rectangles, text,
// arrows, ink), 1920 × 1080 view points at backing scale 2:
// - a static-layer frame drawn whole with about 1,000 elements in view, warm cache, on every core and on one
//   thread, and the same frame with everything culled: what a zoom, or a pan by a fraction of a device
//   pixel, costs the painter;
// - the static layer's pan frame as the canvas carries it out (the redraw plan, the kept pixels moved by
//   14 device pixels, the uncovered columns drawn), and the layer drawn whole on its columns (a pan by a
//   fraction of a pixel) (target: a pan frame under 8 ms on all cores);
// - a drag-preview frame: the store's preview update reaching the projection, then the draft layer's
//   paint, with 1, 100 and 1,000 elements moving, alone or as the selection (whose overlays then follow
//   every update); the gesture's first update, which builds the committed scene's indexes once, is timed
//   apart (firstUpdateMs); and all 10,000 elements dragged as the selection, overlays painted. The zoom
//   shows about 1,000 elements, so the same number of moving elements covers more pixels in a larger
//   document;
// - the worst-case dot grid: the most dots a full-HD view shows, and the 60,000-dot cap on a huge view;
// - the projection's overlays rebuilt (a viewport report) with 10,000 elements selected.
#include "DrawEditor/Canvas/AdaptiveGrid.hpp"
#include "DrawEditor/Canvas/CanvasProjection.hpp"
#include "DrawEditor/Canvas/StaticScenePainter.hpp"
#include "DrawEditor/CanvasLayers/CanvasLayerView.hpp"
#include "DrawEditor/CanvasLayers/LayerRedrawPlan.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "bench/Common/ShiftedStates.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace {

const bool canvasPaintBundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

const Log::ScopedSink canvasPaintQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

constexpr double canvasViewWidth = 1920;
constexpr double canvasViewHeight = 1080;
constexpr double canvasScale = 2;

const SceneSnapshot& canvasSnapshot(int count) {
    static std::map<int, SceneSnapshot> loadedByCount;
    auto found = loadedByCount.find(count);
    if (found == loadedByCount.end()) {
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::quarters);
        options.elementCount = count;
        // The default limits stop at 10,000 elements.
        const ExcalidrawCodec codec(
            "bench", *ExcalidrawRestoreLimits::make(536'870'912, 100'000, 10'000, 10'000'000, 10'000,
                                                    10'000'000, 8'388'608, 64, 1'000'000.0, 75'000.0));
        auto loaded = codec.decode(SyntheticDocument::text(options), FixedProviders::deterministic());
        if (!loaded) {
            std::fprintf(stderr, "the synthetic document did not load\n");
            std::abort();
        }
        found = loadedByCount.emplace(count, loaded->scene.snapshot()).first;
    }
    return found->second;
}

// The quarters document spreads its elements over about 14,300 × 33,300 scene units: the zoom that shows
// about 1,000 of them in a full-HD view (all of them at 1,000 elements, at zoom 0.04).
double canvasZoomForThousand(int count) {
    const double sceneArea = 14286.0 * 33333.0;
    const double zoom = std::sqrt(count * canvasViewWidth * canvasViewHeight / (1000.0 * sceneArea));
    return std::max(zoom, 0.04);
}

CanvasMetrics canvasMetrics(double width = canvasViewWidth, double height = canvasViewHeight) {
    return *CanvasMetrics::make(*Rect::make(0, 0, width, height), canvasScale);
}

struct CanvasTarget {
    Graphics::ImageSurface surface;
    Graphics::GraphicsContext context;

    explicit CanvasTarget(double width = canvasViewWidth, double height = canvasViewHeight)
        : surface(*Graphics::ImageSurface::make(static_cast<int>(width * canvasScale),
                                                static_cast<int>(height * canvasScale))),
          context(*Graphics::GraphicsContext::make(surface)) {
        cairo_surface_set_device_scale(surface.raw(), canvasScale, canvasScale);
    }
};

// The document less its text elements.
const SceneSnapshot& canvasSnapshotWithoutText(int count) {
    static std::map<int, SceneSnapshot> byCount;
    auto found = byCount.find(count);
    if (found == byCount.end()) {
        SceneSnapshot snapshot = canvasSnapshot(count);
        std::vector<Element> kept;
        for (const Element& element : snapshot.elements)
            if (element.kind().asText() == nullptr)
                kept.push_back(element);
        snapshot.elements = ElementList(kept);
        found = byCount.emplace(count, std::move(snapshot)).first;
    }
    return found->second;
}

void staticPanFrame(benchmark::State& state, bool culled, bool withText = true) {
    const int count = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const SceneSnapshot& snapshot = withText ? canvasSnapshot(count) : canvasSnapshotWithoutText(count);
    const double zoom = canvasZoomForThousand(count);
    // Centred on the document, or far away from it.
    const double centreX = culled ? -1e6 : 7143, centreY = culled ? -1e6 : 16667;
    const Point origin{*Scalar::make(centreX - canvasViewWidth / 2 / zoom),
                       *Scalar::make(centreY - canvasViewHeight / 2 / zoom)};
    CanvasTarget target;
    RenderSceneCache cache;
    // The canvas's executor, shared by the bands and the render cache as the static layer shares it.
    Executor executor(threads);
    SceneBands::Options banding;
    banding.executor = threads == 1 ? nullptr : &executor;
    cache.setExecutor(banding.executor);
    const std::unordered_set<ElementID> none;
    const Rect bounds = *Rect::make(0, 0, canvasViewWidth, canvasViewHeight);
    StaticScenePaint last = StaticScenePainter::paint(
        {snapshot, none, {}, true, ViewportTransform(*Viewport::make(origin, zoom), canvasMetrics()), bounds},
        cache, target.context.raw(), banding);
    int frame = 0;
    for (auto _ : state) {
        // Panning back and forth by 7 points a frame.
        const double shift = ((frame++ % 20) < 10 ? 7.0 : -7.0) / zoom;
        const Viewport viewport =
            *Viewport::make(Point{*Scalar::make(origin.x.value() + shift * (frame % 10)), origin.y}, zoom);
        const ViewportTransform transform(viewport, canvasMetrics());
        last = StaticScenePainter::paint({snapshot, none, {}, true, transform, bounds}, cache,
                                         target.context.raw(), banding);
        benchmark::DoNotOptimize(last.report.drawnElements);
    }
    state.counters["visible"] = static_cast<double>(last.preparation.statistics.visible);
    state.counters["drawn"] = static_cast<double>(last.report.drawnElements);
}

void BM_StaticPanFrame(benchmark::State& state) {
    staticPanFrame(state, false);
}
void BM_StaticPanFrameAllCulled(benchmark::State& state) {
    staticPanFrame(state, true);
}
void BM_StaticPanFrameWithoutText(benchmark::State& state) {
    staticPanFrame(state, false, false);
}

// A store of the document with the projection, session and layers of one canvas.
struct CanvasBenchWindow {
    std::shared_ptr<EditorStore> store;
    EditorSession session;
    std::shared_ptr<CanvasViewportState> viewportState;
    std::shared_ptr<CanvasProjection> projection;

    CanvasBenchWindow(const SceneSnapshot& snapshot, double zoom)
        : store(std::make_shared<EditorStore>(*Scene::fromSnapshot(snapshot), FixedProviders::deterministic(),
                                              HistoryLimits::defaults())),
          session(store, ToolID::select, false, true),
          viewportState(std::make_shared<CanvasViewportState>(
              *Viewport::make(Point{*Scalar::make(7143 - canvasViewWidth / 2 / zoom),
                                    *Scalar::make(16667 - canvasViewHeight / 2 / zoom)},
                              zoom))),
          projection(CanvasProjection::make(store, session, viewportState, canvasMetrics())) {}
};

// The static layer over the projection of a window, drawn as the canvas widget draws it into its image: the
// redraw plan, the kept pixels moved, then the parts (or the whole layer) drawn. Each frame pans the view
// by 7 view points (14 device pixels), back and forth; with `fractional`, by 7.3 view points, which no
// kept pixel survives.
void staticLayerFrame(benchmark::State& state, bool fractional) {
    const int count = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const double zoom = canvasZoomForThousand(count);
    CanvasBenchWindow window(canvasSnapshot(count), zoom);
    StaticSceneView layer;
    layer.setProjection(window.projection);
    Executor executor(threads);
    layer.setExecutor(threads == 1 ? nullptr : &executor);
    CanvasTarget target;
    cairo_surface_t* surface = target.surface.raw();
    const QSize pixelSize(static_cast<int>(canvasViewWidth * canvasScale),
                          static_cast<int>(canvasViewHeight * canvasScale));
    const Rect bounds = *Rect::make(0, 0, canvasViewWidth, canvasViewHeight);
    LayerImageRecord record;
    const auto frame = [&](bool isNewImage) {
        layer.requestDisplayIfNeeded();
        const LayerRedrawPlan plan = LayerRedraw::plan(
            layer, record,
            {pixelSize, canvasScale, canvasViewWidth, canvasViewHeight, isNewImage, isNewImage});
        if (plan.shift) {
            cairo_surface_flush(surface);
            LayerRedraw::movePixels(cairo_image_surface_get_data(surface),
                                    cairo_image_surface_get_stride(surface), pixelSize.width(),
                                    pixelSize.height(), *plan.shift);
            cairo_surface_mark_dirty(surface);
        }
        std::vector<Rect> parts;
        for (const QRect& part : plan.parts)
            parts.push_back(*Rect::make(part.x() / canvasScale, part.y() / canvasScale,
                                        part.width() / canvasScale, part.height() / canvasScale));
        layer.draw(plan.paints ? target.context.raw() : nullptr, bounds, parts);
        record = plan.next;
    };
    frame(true);
    const Point origin = window.projection->viewport().originInScene();
    int step = 0;
    for (auto _ : state) {
        const double points = fractional ? 7.3 : 7.0;
        const double shift = ((step++ % 20) < 10 ? points : -points) / zoom;
        window.viewportState->setViewport(
            *Viewport::make(Point{*Scalar::make(origin.x.value() + shift * (step % 10)), origin.y}, zoom));
        frame(false);
    }
    state.counters["partialDraws"] = layer.partialDrawCount();
    state.counters["draws"] = layer.drawCount();
    state.counters["targetMs"] = 8;
}

void BM_StaticLayerPanFrame(benchmark::State& state) {
    staticLayerFrame(state, false);
}
void BM_StaticLayerWholeFrame(benchmark::State& state) {
    staticLayerFrame(state, true);
}

// With `selected`, the moving elements are the selection, as in a drag of a selection, and the overlays
// follow every update; `withOverlays` paints the interaction layer too, as the frame shows it.
void dragPreviewFrame(benchmark::State& state, bool selected, bool withOverlays = false) {
    const int count = static_cast<int>(state.range(0));
    const int moving = static_cast<int>(state.range(1));
    const SceneSnapshot& snapshot = canvasSnapshot(count);
    CanvasBenchWindow window(snapshot, canvasZoomForThousand(count));
    DraftSceneView draft;
    draft.setProjection(window.projection);
    // The canvas's threads, one per core, as the application gives them.
    Executor canvasThreads;
    draft.setExecutor(&canvasThreads);
    InteractionView overlays;
    overlays.setProjection(window.projection);
    overlays.setExecutor(&canvasThreads);
    CanvasTarget target;
    const Rect bounds = *Rect::make(0, 0, canvasViewWidth, canvasViewHeight);

    // The elements nearest the middle of the view move.
    std::vector<std::pair<double, int>> byDistance;
    for (int index = 0; index < static_cast<int>(snapshot.elements.size()); ++index) {
        const Rect& frame = snapshot.elements[static_cast<std::size_t>(index)].common().geometry.frame;
        byDistance.push_back({std::hypot(frame.minX().value() - 7143, frame.minY().value() - 16667), index});
    }
    std::sort(byDistance.begin(), byDistance.end());
    std::vector<GestureTarget> targets;
    std::vector<ElementState> base;
    for (int taken = 0; taken < moving && taken < static_cast<int>(byDistance.size()); ++taken) {
        const int index = byDistance[static_cast<std::size_t>(taken)].second;
        const Element& element = snapshot.elements[static_cast<std::size_t>(index)];
        targets.push_back(GestureTarget::existing(element.id()));
        base.push_back({element, index});
    }
    if (selected) {
        std::unordered_set<ElementID> ids;
        for (const GestureTarget& moved : targets)
            ids.insert(moved.id);
        window.session.select(ids);
    }
    if (!window.store->beginGesture(GestureID{1}, "Move", targets)) {
        state.SkipWithError("the gesture did not begin");
        return;
    }
    const auto update = [&](double dx) {
        return window.store->updateGesture(GestureID{1}, BenchElements::shiftedStates(base, dx)).has_value();
    };
    // The first update of a gesture builds the indexes of the committed scene (the store's linkage): once
    // per committed scene, timed apart from the frames.
    const auto firstStart = std::chrono::steady_clock::now();
    if (!update(1.0)) {
        state.SkipWithError("the preview was refused");
        return;
    }
    state.counters["firstUpdateMs"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart).count();
    // The gesture's first frame builds what the next ones move: drawn before the timing, like the update.
    if (draft.requestDisplayIfNeeded())
        draft.draw(target.context.raw(), bounds);
    if (withOverlays && overlays.requestDisplayIfNeeded())
        overlays.draw(target.context.raw(), bounds);
    int frame = 0;
    for (auto _ : state) {
        if (!update((++frame % 10) * 3.0)) {
            state.SkipWithError("the preview was refused");
            return;
        }
        cairo_save(target.context.raw());
        cairo_set_operator(target.context.raw(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(target.context.raw());
        cairo_restore(target.context.raw());
        if (draft.requestDisplayIfNeeded())
            draft.draw(target.context.raw(), bounds);
        if (withOverlays && overlays.requestDisplayIfNeeded())
            overlays.draw(target.context.raw(), bounds);
    }
    state.counters["draws"] = draft.drawCount();
    // The frame budgets: 0.5, 2 and 8 ms for 1, 100 and 1,000 moving, 16 ms for all 10,000 with overlays.
    state.counters["targetMs"] = withOverlays ? 16 : moving <= 1 ? 0.5 : moving <= 100 ? 2 : 8;
}

void BM_DragPreviewFrame(benchmark::State& state) {
    dragPreviewFrame(state, false);
}
void BM_DragSelectionPreviewFrame(benchmark::State& state) {
    dragPreviewFrame(state, true);
}
// Every element selected and dragged: the pointer event's preview update, the draft layer and the
// overlays of the frame.
void BM_DragAllSelectedFrame(benchmark::State& state) {
    dragPreviewFrame(state, true, true);
}

void BM_WorstCaseGrid(benchmark::State& state) {
    const bool huge = state.range(0) != 0;
    // Zoom 0.8 puts the 20-unit grid 16 points apart: the densest a view shows. The huge view holds just
    // under 60,000 dots.
    const double width = huge ? 3860 : canvasViewWidth, height = huge ? 3860 : canvasViewHeight;
    const ViewportTransform transform(*Viewport::make(Point{*Scalar::make(-3.3), *Scalar::make(-7.1)}, 0.8),
                                      canvasMetrics(width, height));
    CanvasTarget target(width, height);
    const std::optional<AdaptiveGrid::GridLayout> layout =
        AdaptiveGrid::layout(Scalar::make(20.0), transform);
    for (auto _ : state)
        AdaptiveGrid::draw(Scalar::make(20.0), transform, RenderColor{0, 0, 0, 0.22},
                           RenderColor{0, 0, 0, 0.38}, target.context.raw());
    state.counters["dots"] = layout ? static_cast<double>(layout->columns.size() * layout->rows.size()) : 0;
}

void BM_ProjectionOverlaysTenThousandSelected(benchmark::State& state) {
    const SceneSnapshot& snapshot = canvasSnapshot(static_cast<int>(state.range(0)));
    CanvasBenchWindow window(snapshot, canvasZoomForThousand(static_cast<int>(state.range(0))));
    std::unordered_set<ElementID> selected;
    for (std::size_t index = 0; index < snapshot.elements.size() && selected.size() < 10'000; ++index)
        selected.insert(snapshot.elements[index].id());
    window.session.select(selected);
    const Viewport viewport = window.projection->viewport();
    for (auto _ : state)
        window.projection->handleViewportChange(viewport);
    state.counters["targetMs"] = 8;
    state.counters["traces"] = static_cast<double>(window.projection->selectionPresentation().traces.size());
}

} // namespace

BENCHMARK(BM_StaticPanFrame)
    ->ArgsProduct({{1'000, 10'000, 50'000}, {0, 1}})
    ->ArgNames({"elements", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StaticPanFrameWithoutText)
    ->ArgsProduct({{10'000}, {0, 1}})
    ->ArgNames({"elements", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StaticLayerPanFrame)
    ->ArgsProduct({{1'000, 10'000, 50'000}, {0, 1}})
    ->ArgNames({"elements", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StaticLayerWholeFrame)
    ->ArgsProduct({{10'000}, {0, 1}})
    ->ArgNames({"elements", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StaticPanFrameAllCulled)
    ->ArgsProduct({{1'000, 10'000, 50'000}, {0}})
    ->ArgNames({"elements", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DragPreviewFrame)
    ->ArgsProduct({{1'000, 10'000, 50'000}, {1, 100, 1'000}})
    ->ArgNames({"elements", "moving"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DragSelectionPreviewFrame)
    ->ArgsProduct({{1'000, 10'000, 50'000}, {1, 100, 1'000}})
    ->ArgNames({"elements", "moving"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DragAllSelectedFrame)
    ->Args({10'000, 10'000})
    ->ArgNames({"elements", "moving"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WorstCaseGrid)->Arg(0)->Arg(1)->ArgNames({"huge"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectionOverlaysTenThousandSelected)
    ->Arg(10'000)
    ->Arg(50'000)
    ->ArgNames({"elements"})
    ->Unit(benchmark::kMillisecond);

} // namespace vantiro
