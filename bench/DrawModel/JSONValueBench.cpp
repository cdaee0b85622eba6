// Reading and writing a document-sized JSON text through the model's open JSON values, beside Boost.JSON's
// own parse of the same bytes as the reference: loading may cost at most 1.5 times that parse.
#include "DrawModel/JSON/JSONValue.hpp"

#include "bench/Common/BoostParseReference.hpp"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <cstdint>
#include <string>

namespace vantiro {

namespace {

// A scene of the shape the document files have: an envelope around many element objects of about 25
// keys each (shapes, arrows with points and bindings, text), about 10 MB in all.
const std::string& sceneText() {
    static const std::string text = [] {
        std::string out;
        out.reserve(11 << 20);
        out += R"({"type":"excalidraw","version":2,"source":"https://vantiro.example","elements":[)";
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return state;
        };
        const char* fills[] = {"hachure", "cross-hatch", "solid", "zigzag"};
        const char* colours[] = {"#1e1e1e", "#e03131", "#2f9e44", "#1971c2", "transparent"};
        for (int i = 0; out.size() < 10'000'000; ++i) {
            if (i > 0)
                out += ',';
            const int kind = static_cast<int>(next() % 10);
            const double x = static_cast<double>(next() % 100000) / 7.0;
            const double y = static_cast<double>(next() % 100000) / 3.0;
            const std::string id = "el-" + std::to_string(i) + "-" + std::to_string(next() % 1000000);
            out += R"({"id":")" + id + R"(","type":")";
            out += kind < 6 ? "rectangle" : kind < 8 ? "arrow" : "text";
            out += R"(","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y);
            out += R"(,"width":)" + std::to_string(40 + next() % 400) + R"(.5,"height":)" +
                   std::to_string(20 + next() % 300);
            out += R"(,"angle":0,"strokeColor":")" + std::string(colours[next() % 5]) +
                   R"(","backgroundColor":")" + colours[next() % 5];
            out += R"(","fillStyle":")" + std::string(fills[next() % 4]) +
                   R"(","strokeWidth":2,"strokeStyle":"solid","roughness":1,"opacity":100)";
            out += R"(,"groupIds":[],"frameId":null,"index":"a)" + std::to_string(i) +
                   R"(","roundness":{"type":3})";
            out += R"(,"seed":)" + std::to_string(next() % 2147483647) + R"(,"version":)" +
                   std::to_string(1 + next() % 300) + R"(,"versionNonce":)" +
                   std::to_string(next() % 2147483647);
            out += R"(,"isDeleted":false,"boundElements":[{"id":"el-x)" + std::to_string(i) +
                   R"(","type":"arrow"}],"updated":1712345678901,"link":null,"locked":false)";
            if (kind >= 6 && kind < 8) {
                out += R"(,"points":[[0,0],[)" + std::to_string(next() % 500) + "," +
                       std::to_string(next() % 500) +
                       R"(]],"startBinding":{"elementId":"el-1","focus":0.25,"gap":4},"endBinding":null,)"
                       R"("startArrowhead":null,"endArrowhead":"arrow")";
            } else if (kind >= 8) {
                out += R"(,"text":"Label number )" + std::to_string(i) +
                       R"( with caf\u00e9 text","fontSize":20,"fontFamily":5,"textAlign":"left",)"
                       R"("verticalAlign":"top","containerId":null,"originalText":"Label","lineHeight":1.25)";
            }
            out += '}';
        }
        out += R"(],"appState":{"gridSize":20,"viewBackgroundColor":"#ffffff"},"files":{}})";
        return out;
    }();
    return text;
}

void BM_BoostParse(benchmark::State& state) {
    BenchReference::boostParse(state, sceneText());
}
BENCHMARK(BM_BoostParse)->Unit(benchmark::kMillisecond);

void BM_JSONValueDecode(benchmark::State& state) {
    const std::string& text = sceneText();
    for (auto _ : state) {
        auto value = JSONValue::decode(text, JSONValue::Limits::defaults());
        if (!value)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JSONValueDecode)->Unit(benchmark::kMillisecond);

void BM_JSONValueEncode(benchmark::State& state) {
    const JSONValue value = *JSONValue::decode(sceneText(), JSONValue::Limits::defaults());
    std::size_t written = 0;
    for (auto _ : state) {
        auto text = value.encode(true, JSONValue::Formatting::compact, JSONValue::Limits::defaults());
        written = text->size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}
BENCHMARK(BM_JSONValueEncode)->Unit(benchmark::kMillisecond);

void BM_BoostSerialize(benchmark::State& state) {
    const boost::json::value value = boost::json::parse(sceneText());
    std::size_t written = 0;
    for (auto _ : state) {
        std::string text = boost::json::serialize(value);
        written = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}
BENCHMARK(BM_BoostSerialize)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
