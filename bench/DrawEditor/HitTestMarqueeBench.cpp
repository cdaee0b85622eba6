// The select tool's two queries per pointer event over a loaded 10,000-element document: a scene hit test
// at the pointer (targets: under 1 ms) and a marquee move, the rectangle from a fixed press to the pointer
// (under 4 ms). Both walk the whole scene; the counters say how many elements reached the precise or
// narrow test, which builds the element as the renderer would. Two documents: a quarter each of
// rectangles, text, straight arrows and ink ("quarters"), and one shaped like real drawings, with curved
// arrows and lines that always take the precise test ("realistic"). Each is timed cold (every element's
// bounds and render outcome computed afresh) and warm (read from the canvas's element query cache, kept
// from one pointer event to the next as the canvas keeps it; the first event after an element changes
// rebuilds that element's entry only).
#include "DrawEditor/HitTesting/SceneHitTester.hpp"
#include "DrawEditor/Marquee/MarqueeSelector.hpp"
#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantiro {
namespace {

const bool hitBenchBundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

const Log::ScopedSink hitBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

SceneSnapshot hitBenchLoad(SyntheticDocument::Style style) {
    const std::string bytes = SyntheticDocument::text(SyntheticDocument::Options::of(style));
    auto loaded = ExcalidrawCodec().decode(bytes, FixedProviders::deterministic());
    if (!loaded) {
        std::fprintf(stderr, "the synthetic document did not load\n");
        std::abort();
    }
    return loaded->scene.snapshot();
}

const SceneSnapshot& hitBenchSnapshot(std::int64_t which) {
    static const SceneSnapshot quarters = hitBenchLoad(SyntheticDocument::Style::quarters);
    static const SceneSnapshot realistic = hitBenchLoad(SyntheticDocument::Style::realistic);
    return which == 0 ? quarters : realistic;
}

// The scene box of the document's live elements, where the pointer samples fall.
Rect hitBenchExtent(const SceneSnapshot& snapshot) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Element& element : snapshot.elements) {
        if (element.common().isDeleted)
            continue;
        const Rect& frame = element.common().geometry.frame;
        minX = std::min(minX, frame.minX().value());
        minY = std::min(minY, frame.minY().value());
        maxX = std::max(maxX, frame.maxX().value());
        maxY = std::max(maxY, frame.maxY().value());
    }
    return *Rect::make(minX, minY, maxX - minX, maxY - minY);
}

// A fixed walk over the extent: 97 samples, spread like a pointer wandering over the whole drawing.
Point hitBenchSample(const Rect& extent, std::int64_t step) {
    const double u = static_cast<double>((step * 37) % 97) / 97.0;
    const double v = static_cast<double>((step * 61) % 89) / 89.0;
    return *Point::make(extent.minX().value() + u * extent.width().value(),
                        extent.minY().value() + v * extent.height().value());
}

void BM_SceneHitTest(benchmark::State& state) {
    const SceneSnapshot& snapshot = hitBenchSnapshot(state.range(0));
    const bool warm = state.range(1) != 0;
    ElementQueryCache cache;
    const Rect extent = hitBenchExtent(snapshot);
    // Zoom 1 with the scene origin at the view origin: view and scene points coincide.
    const ViewportTransform transform(*Viewport::make(Point::zero(), 1.0),
                                      *CanvasMetrics::make(*Rect::make(0, 0, 1600, 1000), 2.0));
    const SceneHitTester tester;
    std::int64_t step = 0;
    HitTestStatistics totals;
    for (auto _ : state) {
        const Point at = hitBenchSample(extent, step++);
        const HitTestResult result = warm ? tester.hitTest(at, snapshot, transform, {}, cache)
                                          : tester.hitTest(at, snapshot, transform, {});
        totals.preciseTests += result.statistics.preciseTests;
        totals.hits += result.statistics.hits;
        benchmark::DoNotOptimize(result);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["elements"] = static_cast<double>(snapshot.elements.size());
    state.counters["precisePerQuery"] = static_cast<double>(totals.preciseTests) / iterations;
    state.counters["hitsPerQuery"] = static_cast<double>(totals.hits) / iterations;
}
BENCHMARK(BM_SceneHitTest)
    ->ArgNames({"realistic", "warm"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The press at the sample, the pointer 1,200 by 800 scene units away (a screenful at zoom 1), leftwards
// (intersection) and rightwards (containment) in turn.
void BM_MarqueeMove(benchmark::State& state) {
    const SceneSnapshot& snapshot = hitBenchSnapshot(state.range(0));
    const Rect extent = hitBenchExtent(snapshot);
    const double tolerance = MarqueeSelector::tolerance(1.0)->value();
    const bool warm = state.range(1) != 0;
    ElementQueryCache cache;
    std::int64_t step = 0;
    std::int64_t selected = 0;
    for (auto _ : state) {
        const Point origin = hitBenchSample(extent, step);
        const double dx = step % 2 == 0 ? 1200 : -1200;
        ++step;
        const auto marquee =
            MarqueeSelection::make(origin, *Point::make(origin.x.value() + dx, origin.y.value() + 800));
        const auto ids = warm ? MarqueeSelector::selectedIDs(snapshot, *marquee, tolerance, cache)
                              : MarqueeSelector::selectedIDs(snapshot, *marquee, tolerance);
        selected += static_cast<std::int64_t>(ids.size());
        benchmark::DoNotOptimize(ids);
    }
    state.counters["selectedPerMove"] =
        static_cast<double>(selected) / static_cast<double>(state.iterations());
}
// A marquee over the whole drawing, leftwards and rightwards in turn, the cache warm: every element
// reaches the narrow phase, and the set holds thousands.
void BM_MarqueeOverEverything(benchmark::State& state) {
    const SceneSnapshot& snapshot = hitBenchSnapshot(state.range(0));
    const Rect extent = *hitBenchExtent(snapshot).expanded(*Scalar::make(1000));
    const double tolerance = MarqueeSelector::tolerance(1.0)->value();
    ElementQueryCache cache;
    // The cache as a canvas holds it after the first move: every element's render outcome built once.
    (void)MarqueeSelector::selectedIDs(
        snapshot, *MarqueeSelection::make(extent.origin(), Point{extent.maxX(), extent.maxY()}), tolerance,
        cache);
    std::int64_t step = 0;
    std::int64_t selected = 0;
    for (auto _ : state) {
        const bool leftwards = step++ % 2 == 0;
        const Point from = leftwards ? Point{extent.maxX(), extent.maxY()} : extent.origin();
        const Point to = leftwards ? extent.origin() : Point{extent.maxX(), extent.maxY()};
        const auto ids =
            MarqueeSelector::selectedIDs(snapshot, *MarqueeSelection::make(from, to), tolerance, cache);
        selected += static_cast<std::int64_t>(ids.size());
        benchmark::DoNotOptimize(ids);
    }
    state.counters["selectedPerMove"] =
        static_cast<double>(selected) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MarqueeOverEverything)->ArgName("realistic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same whole-drawing moves answered as positions, as a pointer event does before it builds a set:
// what a move that leaves the selection unchanged costs.
void BM_MarqueePositionsOverEverything(benchmark::State& state) {
    const SceneSnapshot& snapshot = hitBenchSnapshot(state.range(0));
    const Rect extent = *hitBenchExtent(snapshot).expanded(*Scalar::make(1000));
    const double tolerance = MarqueeSelector::tolerance(1.0)->value();
    ElementQueryCache cache;
    const MarqueeSelection leftwards =
        *MarqueeSelection::make(Point{extent.maxX(), extent.maxY()}, extent.origin());
    const MarqueeSelection rightwards =
        *MarqueeSelection::make(extent.origin(), Point{extent.maxX(), extent.maxY()});
    (void)MarqueeSelector::selectedPositions(snapshot, rightwards, tolerance, cache);
    std::int64_t step = 0;
    std::int64_t selected = 0;
    for (auto _ : state) {
        const auto positions = MarqueeSelector::selectedPositions(
            snapshot, step++ % 2 == 0 ? leftwards : rightwards, tolerance, cache);
        selected += static_cast<std::int64_t>(positions.size());
        benchmark::DoNotOptimize(positions);
    }
    state.counters["selectedPerMove"] =
        static_cast<double>(selected) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MarqueePositionsOverEverything)
    ->ArgName("realistic")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_MarqueeMove)
    ->ArgNames({"realistic", "warm"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantiro
