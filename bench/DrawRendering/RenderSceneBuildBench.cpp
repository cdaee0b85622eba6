// Building the render scene of a loaded 10,000-element document (a quarter each of rectangles, text,
// arrows and ink strokes), beside loading the same document. Target: building costs at most half the
// load. The two are timed in turn, round after round, and their medians compared.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodec.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"

#include "bench/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace vantiro {
namespace {

const bool renderBuildBundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

const Log::ScopedSink renderBuildQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

const std::string& renderBuildDocument() {
    static const std::string bytes =
        SyntheticDocument::text(SyntheticDocument::Options::of(SyntheticDocument::Style::quarters));
    return bytes;
}

const SceneSnapshot& renderBuildSnapshot() {
    static const SceneSnapshot snapshot = [] {
        auto loaded = ExcalidrawCodec().decode(renderBuildDocument(), FixedProviders::deterministic());
        if (!loaded) {
            std::fprintf(stderr, "the synthetic document did not load\n");
            std::abort();
        }
        return loaded->scene.snapshot();
    }();
    return snapshot;
}

double renderBuildThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double renderBuildMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_RenderSceneBuild(benchmark::State& state) {
    const SceneSnapshot& snapshot = renderBuildSnapshot();
    std::size_t rendered = 0;
    for (auto _ : state) {
        RenderScene scene = ElementRenderBuilder::buildScene(snapshot.elements);
        rendered = scene.elements.size();
        benchmark::DoNotOptimize(scene);
    }
    state.counters["rendered"] = static_cast<double>(rendered);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(snapshot.elements.size()));
}
BENCHMARK(BM_RenderSceneBuild)->Unit(benchmark::kMillisecond);

// Build over load, both cold: every round builds from the loaded snapshot and loads the document's bytes.
void BM_RenderSceneBuildOverLoad(benchmark::State& state) {
    const std::string& bytes = renderBuildDocument();
    const SceneSnapshot& snapshot = renderBuildSnapshot();
    const ExcalidrawCodec codec;
    double load = 0, build = 0;
    for (auto _ : state) {
        std::vector<double> loads, builds;
        const auto timed = [](auto run) {
            const double start = renderBuildThreadSeconds();
            run();
            return renderBuildThreadSeconds() - start;
        };
        for (int round = 0; round < 7; ++round) {
            loads.push_back(timed(
                [&] { benchmark::DoNotOptimize(codec.decode(bytes, FixedProviders::deterministic())); }));
            builds.push_back(timed(
                [&] { benchmark::DoNotOptimize(ElementRenderBuilder::buildScene(snapshot.elements)); }));
        }
        load = renderBuildMedian(loads);
        build = renderBuildMedian(builds);
    }
    state.counters["loadMs"] = load * 1e3;
    state.counters["buildMs"] = build * 1e3;
    state.counters["buildOverLoad"] = build / load;
}
BENCHMARK(BM_RenderSceneBuildOverLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same build over the elements of one kind of the document at a time (rectangles, arrows, text, ink),
// to show where the time goes.
void BM_RenderSceneBuildByKind(benchmark::State& state) {
    const auto kind = static_cast<ElementKind::Case>(state.range(0));
    std::vector<Element> subset;
    for (const Element& element : renderBuildSnapshot().elements)
        if (element.kind().which() == kind)
            subset.push_back(element);
    for (auto _ : state)
        benchmark::DoNotOptimize(ElementRenderBuilder::buildScene(subset));
    state.counters["elements"] = static_cast<double>(subset.size());
}
BENCHMARK(BM_RenderSceneBuildByKind)
    ->ArgName("kind")
    ->Arg(static_cast<int>(ElementKind::Case::rectangle))
    ->Arg(static_cast<int>(ElementKind::Case::linear))
    ->Arg(static_cast<int>(ElementKind::Case::text))
    ->Arg(static_cast<int>(ElementKind::Case::freeDraw))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantiro
