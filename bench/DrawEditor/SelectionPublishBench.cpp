// Publishing a selection through the editor session. A new selection of n elements costs a pass over the
// committed scene (its frame basis and focused group); republishing one that exists (copying it, sending
// it to an observer) and reading the store's snapshot cost the same at 10,000 elements as at 10, since
// both are shared rather than copied.
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "bench/Common/PlainElement.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_set>

namespace vantiro {

namespace {

ElementProviders selectionBenchProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

Element selectionBenchShape(int i) {
    static const ElementKind kind = ElementKind::rectangle();
    return Element(
        BenchElements::plainCommon("shape-" + std::to_string(i), BenchElements::latticeGeometry(i)), kind,
        JSONObject());
}

// A store of 2n shapes, and the identifiers of the first n and of the last n.
struct SelectionBenchScene {
    std::shared_ptr<EditorStore> store;
    std::unordered_set<ElementID> first;
    std::unordered_set<ElementID> second;

    explicit SelectionBenchScene(int count) {
        Scene scene(DocumentSettings::defaults());
        for (int i = 0; i < 2 * count; ++i) {
            Element shape = selectionBenchShape(i);
            (i < count ? first : second).insert(shape.id());
            (void)scene.insert(std::move(shape), std::nullopt, selectionBenchProviders());
        }
        store = std::make_shared<EditorStore>(std::move(scene), selectionBenchProviders(),
                                              HistoryLimits::defaults());
    }
};

void selectNewSet(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SelectionBenchScene scene(count);
    EditorSession session(scene.store, ToolID::select, false, true);
    std::int64_t heard = 0;
    QObject::connect(&session, &EditorSession::selectionChanged,
                     [&heard](const EditorSelection&) { ++heard; });
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        std::unordered_set<ElementID> ids = flip ? scene.first : scene.second;
        flip = !flip;
        state.ResumeTiming();
        session.select(std::move(ids));
    }
    state.counters["published"] = static_cast<double>(heard);
}

// Selecting the set already selected, as every marquee move that changes nothing does: nothing is
// published.
void selectSameSet(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SelectionBenchScene scene(count);
    EditorSession session(scene.store, ToolID::select, false, true);
    session.select(scene.first);
    std::int64_t heard = 0;
    QObject::connect(&session, &EditorSession::selectionChanged,
                     [&heard](const EditorSelection&) { ++heard; });
    for (auto _ : state) {
        state.PauseTiming();
        std::unordered_set<ElementID> ids = scene.first;
        state.ResumeTiming();
        session.select(std::move(ids));
    }
    state.counters["published"] = static_cast<double>(heard);
}

void republishSelection(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SelectionBenchScene scene(count);
    EditorSession session(scene.store, ToolID::select, false, true);
    session.select(scene.first);
    std::size_t seen = 0;
    QObject::connect(&session, &EditorSession::selectionChanged,
                     [&seen](const EditorSelection& selection) { seen += selection.ids().size(); });
    for (auto _ : state) {
        const EditorSelection copy = session.selection();
        emit session.selectionChanged(copy);
        benchmark::DoNotOptimize(copy);
    }
    benchmark::DoNotOptimize(seen);
}

void readSnapshot(benchmark::State& state) {
    SelectionBenchScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const SceneSnapshot snapshot = scene.store->snapshot();
        benchmark::DoNotOptimize(snapshot);
    }
}

} // namespace

BENCHMARK(selectNewSet)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(selectSameSet)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(republishSelection)->Arg(10)->Arg(10'000);
BENCHMARK(readSnapshot)->Arg(10)->Arg(10'000);

} // namespace vantiro
