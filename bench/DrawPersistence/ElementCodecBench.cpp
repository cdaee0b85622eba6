// Reading and writing the elements of a document-sized scene through the element codec, beside Boost.JSON's
// own parse of the same bytes: a whole load (parse, element reading, restore) may cost at most 1.5 times
// that parse, and a save no more than a load.
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"

#include "bench/Common/BoostParseReference.hpp"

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
    static const std::string text = [] {
        std::string out;
        out += R"({"type":"excalidraw","version":2,"source":"bench","elements":[)";
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return state;
        };
        const auto number = [&next](int range) {
            return std::to_string(next() % range) + "." + std::to_string(next() % 100);
        };
        for (int i = 0; i < 10000; ++i) {
            if (i > 0)
                out += ',';
            const int kind = static_cast<int>(next() % 10);
            out += R"({"id":"el-)" + std::to_string(i) + R"(","type":")";
            out += kind < 5 ? "rectangle" : kind < 7 ? "arrow" : kind < 9 ? "text" : "freedraw";
            out += R"(","x":)" + number(100000) + R"(,"y":)" + number(100000) + R"(,"width":)" + number(400) +
                   R"(,"height":)" + number(300);
            out +=
                R"(,"angle":0,"strokeColor":"#1e1e1e","backgroundColor":"transparent","fillStyle":"solid",)"
                R"("strokeWidth":2,"strokeStyle":"solid","roughness":1,"opacity":100,"groupIds":["g1"],)"
                R"("frameId":null,"roundness":{"type":3},"seed":)" +
                std::to_string(next() % 2147483647) + R"(,"version":)" + std::to_string(1 + next() % 300) +
                R"(,"versionNonce":)" + std::to_string(next() % 2147483647) +
                R"(,"isDeleted":false,"boundElements":[{"id":"a","type":"arrow"}],"updated":1712345678901,)"
                R"("link":null,"locked":false,"customData":null,"index":"a)" +
                std::to_string(i) + '"';
            if (kind >= 5 && kind < 7) {
                out += R"(,"points":[[0,0],[)" + number(500) + "," + number(500) +
                       R"(]],"startBinding":{"elementId":"el-1","focus":0.25,"gap":4},"endBinding":null,)"
                       R"("startArrowhead":null,"endArrowhead":"arrow","elbowed":false)";
            } else if (kind >= 7 && kind < 9) {
                out +=
                    R"(,"text":"Label number )" + std::to_string(i) +
                    R"(","fontSize":20,"fontFamily":5,"textAlign":"left","verticalAlign":"top",)"
                    R"("containerId":null,"originalText":"Label","lineHeight":1.25,"autoResize":true,"baseline":18)";
            } else if (kind == 9) {
                out += R"(,"points":[[0,0])";
                std::string pressures = "[0.5";
                for (int k = 1; k < 40; ++k) {
                    out += ",[" + number(300) + "," + number(300) + "]";
                    pressures += ",0." + std::to_string(next() % 100);
                }
                out +=
                    "],\"pressures\":" + pressures +
                    R"(],"simulatePressure":false,"strokeOptions":{"variability":"variable","streamline":0.5})";
            }
            out += '}';
        }
        out += R"(],"appState":{"gridSize":20,"viewBackgroundColor":"#ffffff"},"files":{}})";
        return out;
    }();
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
