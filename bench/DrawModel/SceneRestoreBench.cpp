// Scene::restore over the elements of the realistic 10 MB document as the element codec hands them over
// (two thirds without an order key), and the release of the restored scene. Each run restores elements
// that own their parts alone, as a load's do, so that no part is kept alive by the benchmark's own copy.
// restoreMs is the restore's wall time, releaseMs the time to free the result; the Live form draws the
// stamps of the re-keyed elements from the system's random source instead of a counter.
#include "DrawModel/Scene/SceneRestore.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawModel/Values/LiveProviders.hpp"
#include "DrawPersistence/Document/DocumentTreeBuilder.hpp"
#include "DrawPersistence/Document/ExcalidrawEnvelope.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"
#include "tests/Common/RealisticDocument.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantiro {

namespace {

const std::vector<Element>& sceneRestoreRealisticElements() {
    static const std::vector<Element> elements = [] {
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::realistic);
        options.minimumBytes = 9'500'000;
        const std::string bytes = SyntheticDocument::text(options);
        DocumentTreeBuilder builder;
        const JSONValue root = *JSONValue::decode(bytes, JSONValue::Limits::defaults(), builder);
        RestoredExcalidrawEnvelope restored = *ExcalidrawEnvelope::restore(*root.asObject());
        const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
        const ElementProviders providers = FixedProviders::deterministic();
        std::vector<DocumentDiagnostic> diagnostics;
        std::vector<Element> built;
        built.reserve(restored.elements.size());
        for (std::size_t i = 0; i < restored.elements.size(); ++i)
            built.push_back(*codec.decodeElement(restored.elements[i], i, providers, diagnostics));
        return built;
    }();
    return elements;
}

// Copies that share no part with the originals, as freshly decoded elements share none.
std::vector<Element> sceneRestoreOwnedCopies(const std::vector<Element>& elements) {
    std::vector<Element> copies;
    copies.reserve(elements.size());
    for (const Element& element : elements)
        copies.emplace_back(ElementCommon(element.common()), ElementKind(element.kind()),
                            element.extraProperties());
    return copies;
}

void sceneRestoreRealisticWith(benchmark::State& state, const ElementProviders& providers) {
    using Clock = std::chrono::steady_clock;
    const std::vector<Element>& source = sceneRestoreRealisticElements();
    double restoreMs = 0, releaseMs = 0;
    std::size_t diagnostics = 0;
    int runs = 0;
    for (auto _ : state) {
        std::vector<Element> elements = sceneRestoreOwnedCopies(source);
        const auto t0 = Clock::now();
        std::optional<SceneRestoreResult> result = Scene::restore(
            std::move(elements), DocumentSettings::defaults(), JSONObject(), JSONObject(), providers);
        const auto t1 = Clock::now();
        diagnostics = result->diagnostics.size();
        result.reset();
        const auto t2 = Clock::now();
        restoreMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        releaseMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ++runs;
    }
    state.counters["restoreMs"] = restoreMs / runs;
    state.counters["releaseMs"] = releaseMs / runs;
    state.counters["elements"] = static_cast<double>(source.size());
    state.counters["diagnostics"] = static_cast<double>(diagnostics);
}

void SceneRestoreRealistic(benchmark::State& state) {
    sceneRestoreRealisticWith(state, FixedProviders::deterministic());
}
BENCHMARK(SceneRestoreRealistic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void SceneRestoreRealisticLive(benchmark::State& state) {
    sceneRestoreRealisticWith(state, LiveProviders::all());
}
BENCHMARK(SceneRestoreRealisticLive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

} // namespace vantiro
