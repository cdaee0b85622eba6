// One draft pass of the drawing gestures. An arrow's draft searches the committed scene for the targets of
// both ends, walking it from the top: the worst samples are those over the bottom-most shape or over empty
// canvas, which visit every element (each rejected by a bounding-circle test before any outline is built).
// A shape's draft touches only its own element, so its cost does not depend on the scene's size.
#include "DrawEditor/DraftProviders/DrawingProviderFactory.hpp"
#include "DrawEditor/Gestures/ArrowTargetResolver.hpp"
#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "bench/Common/PlainElement.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vantiro {

namespace {

ElementProviders draftBenchProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

// Shapes of four kinds on a 100-wide lattice of 20-unit cells, slightly turned.
Element draftBenchShape(int i) {
    static const ElementKind kinds[] = {ElementKind::rectangle(), ElementKind::ellipse(),
                                        ElementKind::diamond(), ElementKind::triangle()};
    return Element(
        BenchElements::plainCommon("shape-" + std::to_string(i), BenchElements::latticeGeometry(i)),
        kinds[i % 4], JSONObject());
}

std::shared_ptr<EditorStore> draftBenchStore(int count) {
    Scene scene(DocumentSettings::defaults());
    for (int i = 0; i < count; ++i)
        (void)scene.insert(draftBenchShape(i), std::nullopt, draftBenchProviders());
    return std::make_shared<EditorStore>(std::move(scene), draftBenchProviders(), HistoryLimits::defaults());
}

ViewportTransform draftBenchTransform() {
    return ViewportTransform(*Viewport::make(Point::zero(), *Scalar::make(1)),
                             *CanvasMetrics::make(*Rect::make(0, 0, 1600, 1000), 2.0));
}

// Samples alternate between the bottom-most shape and empty canvas beyond the scene.
Point draftBenchSample(std::int64_t step) {
    return step % 2 == 0 ? *Point::make(7.5 + static_cast<double>(step % 5), 7.5) : *Point::make(-500, 3000);
}

void BM_ArrowEndDraftPass(benchmark::State& state) {
    const auto store = draftBenchStore(static_cast<int>(state.range(0)));
    const DrawingDefaultsStore defaults;
    const ViewportTransform transform = draftBenchTransform();
    auto provider =
        makeDrawingProvider(ToolID::arrow, GridSnapContext::disabled(), transform, *store, defaults);
    const Point origin = *Point::make(7.5, 7.5);
    std::int64_t step = 0;
    for (auto _ : state) {
        auto draft = provider->draft(origin, draftBenchSample(step), {}, 0.008 * static_cast<double>(step));
        benchmark::DoNotOptimize(draft);
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArrowEndDraftPass)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BindableTargetWalk(benchmark::State& state) {
    const auto store = draftBenchStore(static_cast<int>(state.range(0)));
    const SceneSnapshot snapshot = store->snapshot();
    std::int64_t step = 0;
    for (auto _ : state) {
        auto target = ArrowTargetResolver::bindableTarget(draftBenchSample(step), snapshot);
        benchmark::DoNotOptimize(target);
        ++step;
    }
}
BENCHMARK(BM_BindableTargetWalk)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ShapeDraftPass(benchmark::State& state) {
    const auto store = draftBenchStore(static_cast<int>(state.range(0)));
    const DrawingDefaultsStore defaults;
    const ViewportTransform transform = draftBenchTransform();
    const GridSnapContext snapping = GridSnapContext::make(true, std::nullopt, *Scalar::make(1));
    auto provider = makeDrawingProvider(ToolID::rectangle, snapping, transform, *store, defaults);
    const Point origin = *Point::make(3, 3);
    std::int64_t step = 0;
    for (auto _ : state) {
        const Point current = *Point::make(40 + static_cast<double>(step % 97), 50);
        auto draft = provider->draft(origin, current, GestureModifiers::shift(), 0.0);
        benchmark::DoNotOptimize(draft);
        ++step;
    }
}
BENCHMARK(BM_ShapeDraftPass)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace vantiro
