// Reading and writing the elements of a document-sized scene through the element codec, beside Boost.JSON's
// own parse of the same bytes: a whole load (parse, element reading, restore) may cost at most 1.5 times
// that parse, and a save no more than a load.
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"

#include "bench/Common/BoostParseReference.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// 10,000 elements of the kinds files hold: shapes, arrows with bindings, text and ink strokes of 40
// samples with pressures.
const std::string& sceneText() {
    static const std::string text =
        SyntheticDocument::text(SyntheticDocument::Options::of(SyntheticDocument::Style::linked));
    return text;
}

const JSONValue::Elements& storedElements() {
    static const JSONValue root = *JSONValue::decode(sceneText(), JSONValue::Limits::defaults());
    return *(*root.asObject())["elements"]->asArray();
}

std::vector<Element> readElements(const JSONValue::Elements& stored,
                                  std::vector<DocumentDiagnostic>& diagnostics) {
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    const ElementProviders providers = FixedProviders::deterministic();
    std::vector<Element> elements;
    elements.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        elements.push_back(*codec.decodeElement(*stored[i].asObject(), i, providers, diagnostics));
    return elements;
}

void BM_BoostParse(benchmark::State& state) {
    BenchReference::boostParse(state, sceneText());
}
BENCHMARK(BM_BoostParse)->Unit(benchmark::kMillisecond);

// Parse and element reading together: the part of a load this module does before the scene restore.
void BM_ParseAndReadElements(benchmark::State& state) {
    const std::string& text = sceneText();
    for (auto _ : state) {
        const JSONValue root = *JSONValue::decode(text, JSONValue::Limits::defaults());
        std::vector<DocumentDiagnostic> diagnostics;
        std::vector<Element> elements = readElements(*(*root.asObject())["elements"]->asArray(), diagnostics);
        benchmark::DoNotOptimize(elements);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndReadElements)->Unit(benchmark::kMillisecond);

void BM_ReadElements(benchmark::State& state) {
    const JSONValue::Elements& stored = storedElements();
    for (auto _ : state) {
        std::vector<DocumentDiagnostic> diagnostics;
        std::vector<Element> elements = readElements(stored, diagnostics);
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(BM_ReadElements)->Unit(benchmark::kMillisecond);

JSONValue::Array writeElements(const ExcalidrawElementCodec& codec, const std::vector<Element>& elements) {
    JSONValue::Array written;
    written.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        written.push_back(JSONValue::object(*codec.encodeElement(elements[i], i)));
    return written;
}

void BM_WriteElements(benchmark::State& state) {
    std::vector<DocumentDiagnostic> diagnostics;
    const std::vector<Element> elements = readElements(storedElements(), diagnostics);
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    for (auto _ : state) {
        JSONValue::Array written = writeElements(codec, elements);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_WriteElements)->Unit(benchmark::kMillisecond);

// Element writing and serialisation: the part of a save this module does.
void BM_WriteElementsAndSerialise(benchmark::State& state) {
    std::vector<DocumentDiagnostic> diagnostics;
    const std::vector<Element> elements = readElements(storedElements(), diagnostics);
    const ExcalidrawElementCodec codec{ExcalidrawRestoreLimits::defaults()};
    for (auto _ : state) {
        JSONValue::Array written = writeElements(codec, elements);
        const JSONValue root =
            JSONValue::object(JSONObject{{"elements", JSONValue::array(std::move(written))}});
        std::string bytes =
            *root.encode(true, JSONValue::Formatting::prettyPrinted, JSONValue::Limits::defaults());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_WriteElementsAndSerialise)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
