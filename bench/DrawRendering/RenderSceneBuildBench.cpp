// Building the render scene of a loaded 10,000-element document (a quarter each of rectangles, text,
// arrows and ink strokes), beside loading the same document. Target: building costs at most half the
// load. Both may use several threads, so the two are timed by the wall clock, in turn, round after round,
// and their medians compared; each side's CPU time over all its threads is shown beside it.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"

#include "bench/Common/BenchThreads.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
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

double renderBuildClockSeconds(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall and process CPU seconds of one run.
struct RenderBuildTiming {
    double wall = 0;
    double cpu = 0;
};

template <class Run> RenderBuildTiming renderBuildTimed(Run run) {
    const double wall = renderBuildClockSeconds(CLOCK_MONOTONIC);
    const double cpu = renderBuildClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    run();
    return {renderBuildClockSeconds(CLOCK_MONOTONIC) - wall,
            renderBuildClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu};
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
BENCHMARK(BM_RenderSceneBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// Build over load, both cold: every round builds from the loaded snapshot and loads the document's bytes.
// Each side is timed until its result is made; freeing the results is timed apart (freeMs: both). The
// argument is the build's thread budget: 1 builds on the calling thread alone, 0 as the application does
// (one thread per core). The load runs as the application's does, on threads of its own.
void BM_RenderSceneBuildOverLoad(benchmark::State& state) {
    const std::string& bytes = renderBuildDocument();
    const SceneSnapshot& snapshot = renderBuildSnapshot();
    const ExcalidrawCodec codec = BenchThreads::codec();
    std::optional<Executor> builders;
    if (state.range(0) != 1)
        builders.emplace(static_cast<int>(state.range(0)));
    const RenderBuildParallelism parallelism{.executor = builders ? &*builders : nullptr};
    std::optional<decltype(codec.decode(bytes, FixedProviders::deterministic()))> document;
    std::optional<RenderScene> scene;
    double load = 0, build = 0, loadCpu = 0, buildCpu = 0, freeing = 0;
    for (auto _ : state) {
        std::vector<double> loads, builds, loadCpus, buildCpus, frees;
        for (int round = 0; round < 9; ++round) {
            const RenderBuildTiming loaded = renderBuildTimed(
                [&] { document.emplace(codec.decode(bytes, FixedProviders::deterministic())); });
            const RenderBuildTiming built = renderBuildTimed(
                [&] { scene.emplace(ElementRenderBuilder::buildScene(snapshot.elements, parallelism)); });
            benchmark::DoNotOptimize(document);
            benchmark::DoNotOptimize(scene);
            const RenderBuildTiming freed = renderBuildTimed([&] {
                document.reset();
                scene.reset();
            });
            loads.push_back(loaded.wall);
            loadCpus.push_back(loaded.cpu);
            builds.push_back(built.wall);
            buildCpus.push_back(built.cpu);
            frees.push_back(freed.wall);
        }
        load = renderBuildMedian(loads);
        build = renderBuildMedian(builds);
        loadCpu = renderBuildMedian(loadCpus);
        buildCpu = renderBuildMedian(buildCpus);
        freeing = renderBuildMedian(frees);
    }
    state.counters["loadMs"] = load * 1e3;
    state.counters["buildMs"] = build * 1e3;
    state.counters["loadCpuMs"] = loadCpu * 1e3;
    state.counters["buildCpuMs"] = buildCpu * 1e3;
    state.counters["freeMs"] = freeing * 1e3;
    state.counters["buildOverLoad"] = build / load;
}
BENCHMARK(BM_RenderSceneBuildOverLoad)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The same build over the elements of one kind of the document at a time (rectangles, arrows, text, ink),
// on the calling thread alone, to show where the CPU time goes.
void BM_RenderSceneBuildByKind(benchmark::State& state) {
    const auto kind = static_cast<ElementKind::Case>(state.range(0));
    std::vector<Element> subset;
    for (const Element& element : renderBuildSnapshot().elements)
        if (element.kind().which() == kind)
            subset.push_back(element);
    for (auto _ : state)
        benchmark::DoNotOptimize(ElementRenderBuilder::buildScene(subset, RenderBuildParallelism::serial()));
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
