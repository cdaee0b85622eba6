// Where a load's time goes: each step of the document read path timed on its own over the benchmark
// document, so that a change to one step shows beside the others. These are the steps of the read on one
// thread, which documents under half a megabyte and unusual ones take; larger ones read their elements on
// several threads (ParallelDocumentRead), timed whole in TargetRatios* and LoadOverNodeParse*.
#include "DrawModel/Scene/SceneRestore.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/DocumentTreeBuilder.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawPersistence/Document/ExcalidrawEnvelope.hpp"
#include "DrawPersistence/Document/RestoreLimitScans.hpp"
#include "DrawPersistence/Document/SceneRestoreDiagnostics.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantiro {

namespace DocumentBenchData {
// Each returns a reference that the benchmarks below pass on uncopied, so the text has to outlive
// the whole run.
const std::string& documentBytes();
const std::string& realisticBytes();
const std::string& olderBytes();
} // namespace DocumentBenchData

namespace {

// Takes eight clock readings, t0 to t7, in every iteration, so each phase ends exactly where the
// next begins and no work between them goes uncounted. The results are dereferenced unchecked, so
// the bytes must form a document that parses, restores and decodes element by element.
void loadPhasesOf(benchmark::State& state, const std::string& bytes) {
    const ExcalidrawRestoreLimits limits = ExcalidrawRestoreLimits::defaults();
    const ElementProviders providers = FixedProviders::deterministic();
    using Clock = std::chrono::steady_clock;
    double parse = 0, scans = 0, envelope = 0, elements = 0, release = 0, scene = 0, drop = 0;
    int runs = 0;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DocumentTreeBuilder builder;
        // The builder gathers its facts while the parse runs, so they can be taken only
        // afterwards; the limit scans then need both them and the tree.
        JSONValue root = *JSONValue::decode(bytes, JSONValue::Limits::defaults(), builder);
        const DocumentTreeFacts facts = std::move(builder).facts();
        const auto t1 = Clock::now();
        (void)ExcalidrawRestoreLimitScans::scanDocument(limits, root, facts, RestoreCancellation::never());
        const auto t2 = Clock::now();
        RestoredExcalidrawEnvelope restored = *ExcalidrawEnvelope::restore(*root.asObject());
        // Dropping the parsed tree here counts its release as part of the envelope phase.
        root = JSONValue();
        const auto t3 = Clock::now();
        // One list carries on through the phases, so envelope findings come first, then those of
        // the elements, then those of the scene.
        std::vector<DocumentDiagnostic> diagnostics = std::move(restored.diagnostics);
        std::vector<Element> built;
        built.reserve(restored.elements.size());
        const ExcalidrawElementCodec codec{limits};
        for (std::size_t i = 0; i < restored.elements.size(); ++i) {
            // Moved into a local of the loop body, so each stored entry is destroyed at the end of
            // its turn and that cost falls in elementsMs.
            const JSONObject stored = std::move(restored.elements[i]);
            built.push_back(*codec.decodeElement(stored, i, providers, diagnostics));
        }
        const auto t4 = Clock::now();
        // Clears the moved-from entries between two readings of their own, which keeps this cost
        // out of the scene phase.
        restored.elements = {};
        const auto t5 = Clock::now();
        // Held in an optional so that reset() can destroy the scene before t7; a plain local would
        // live until the end of the iteration and escape dropMs.
        std::optional<SceneRestoreResult> result =
            Scene::restore(std::move(built), std::move(restored.settings), std::move(restored.files),
                           std::move(restored.envelopeExtraProperties), providers);
        appendSceneRestoreDiagnostics(result->diagnostics, diagnostics);
        const auto t6 = Clock::now();
        result.reset();
        diagnostics = {};
        const auto t7 = Clock::now();
        parse += ms(t0, t1);
        scans += ms(t1, t2);
        envelope += ms(t2, t3);
        elements += ms(t3, t4);
        release += ms(t4, t5);
        scene += ms(t5, t6);
        drop += ms(t6, t7);
        ++runs;
    }
    // The counters are means, not best times: ten runs whose parses add up to 250 ms give a
    // parseMs of 25.
    state.counters["parseMs"] = parse / runs;
    state.counters["scansMs"] = scans / runs;
    state.counters["envelopeMs"] = envelope / runs;
    state.counters["elementsMs"] = elements / runs;
    state.counters["releaseMs"] = release / runs;
    state.counters["sceneMs"] = scene / runs;
    state.counters["dropMs"] = drop / runs;
}

void LoadPhases(benchmark::State& state) {
    loadPhasesOf(state, DocumentBenchData::documentBytes());
}
BENCHMARK(LoadPhases)->Unit(benchmark::kMillisecond)->Iterations(10);

void LoadPhasesRealistic(benchmark::State& state) {
    loadPhasesOf(state, DocumentBenchData::realisticBytes());
}
BENCHMARK(LoadPhasesRealistic)->Unit(benchmark::kMillisecond)->Iterations(10);

void LoadPhasesOlder(benchmark::State& state) {
    loadPhasesOf(state, DocumentBenchData::olderBytes());
}
BENCHMARK(LoadPhasesOlder)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

} // namespace vantiro
