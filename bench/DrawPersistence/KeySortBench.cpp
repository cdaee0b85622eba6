// Loading a document whose objects hold many keys in decomposed (NFD) spelling, beside the same document
// with ASCII keys of the same byte lengths. Keys are compared by canonical equivalence, so non-ASCII keys
// are sorted by their composed form; the target is a load within a few times the ASCII one.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"

#include "bench/Common/BenchThreads.hpp"
#include "bench/Common/ThreadClock.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace {

const Log::ScopedSink quietKeySortLoads(std::make_shared<Log::StandardErrorSink>(std::nullopt));

constexpr int keyCount = 200'000;

// "Résumé ñ" in decomposed form (e + U+0301, n + U+0303), or ASCII letters of the same byte lengths.
std::string keyStem(bool decomposed) {
    return decomposed ? "Re\xcc\x81sume\xcc\x81 n\xcc\x83 " : "Reeesumeee neee ";
}

// One unknown top-level object of 200,000 members whose keys arrive in shuffled order, so that the
// reader has to sort them.
std::string documentWithKeys(bool decomposed) {
    std::vector<int> order(keyCount);
    std::iota(order.begin(), order.end(), 0);
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::swap(order[i], order[state % (i + 1)]);
    }
    const std::string stem = keyStem(decomposed);
    std::string out = R"({"type":"excalidraw","version":2,"source":"bench","elements":[],"files":{},)"
                      R"("appState":{"viewBackgroundColor":"#ffffff"},"glossary":{)";
    out.reserve(15 << 20);
    for (int i = 0; i < keyCount; ++i) {
        if (i > 0)
            out += ',';
        out +=
            '"' + stem + std::to_string(order[i]) + R"(":"an entry of the glossary, a plain string value")";
    }
    out += "}}";
    return out;
}

const std::string& decomposedDocument() {
    static const std::string bytes = documentWithKeys(true);
    return bytes;
}

const std::string& asciiDocument() {
    static const std::string bytes = documentWithKeys(false);
    return bytes;
}

void load(const std::string& bytes) {
    const auto loaded = BenchThreads::codec().decode(bytes, FixedProviders::deterministic());
    if (!loaded) {
        std::fprintf(stderr, "the key document did not load (%d)\n", static_cast<int>(loaded.error().kind()));
        std::abort();
    }
    benchmark::DoNotOptimize(loaded);
}

void DocumentLoadAsciiKeys(benchmark::State& state) {
    for (auto _ : state)
        load(asciiDocument());
    state.counters["fileMB"] = static_cast<double>(asciiDocument().size()) / 1e6;
}
BENCHMARK(DocumentLoadAsciiKeys)->Unit(benchmark::kMillisecond);

void DocumentLoadDecomposedKeys(benchmark::State& state) {
    for (auto _ : state)
        load(decomposedDocument());
    state.counters["fileMB"] = static_cast<double>(decomposedDocument().size()) / 1e6;
}
BENCHMARK(DocumentLoadDecomposedKeys)->Unit(benchmark::kMillisecond);

// The two loads timed in turn, round after round, on this thread's processor time; medians compared.
void DecomposedKeysRatio(benchmark::State& state) {
    std::vector<double> ascii, decomposed;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            double start = ThreadClock::seconds();
            load(asciiDocument());
            ascii.push_back(ThreadClock::seconds() - start);
            start = ThreadClock::seconds();
            load(decomposedDocument());
            decomposed.push_back(ThreadClock::seconds() - start);
        }
    }
    std::sort(ascii.begin(), ascii.end());
    std::sort(decomposed.begin(), decomposed.end());
    state.counters["asciiMs"] = ascii[ascii.size() / 2] * 1e3;
    state.counters["decomposedMs"] = decomposed[decomposed.size() / 2] * 1e3;
    state.counters["decomposedOverAscii"] = decomposed[decomposed.size() / 2] / ascii[ascii.size() / 2];
}
BENCHMARK(DecomposedKeysRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
