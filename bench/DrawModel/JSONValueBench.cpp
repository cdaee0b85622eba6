// Reading and writing a document-sized JSON text through the model's open JSON values, beside Boost.JSON's
// own parse of the same bytes as the reference: loading may cost at most 1.5 times that parse.
#include "DrawModel/JSON/JSONValue.hpp"

#include "bench/Common/BoostParseReference.hpp"
#include "tests/Common/SyntheticDocument.hpp"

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
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::shapesAndText);
        options.minimumBytes = 10'000'000;
        options.source = "https://vantiro.example";
        return SyntheticDocument::text(options);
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
