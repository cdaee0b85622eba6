// Order-key generation: how long keys grow when inserts keep landing in the same gap, and what a batch of
// keys for a large paste or restore costs.
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vantiro {

namespace {

constexpr int insertions = 10'000;

FractionalIndex index(const char* rawValue) {
    return *FractionalIndex::make(rawValue);
}

// Every insert goes directly above the same lower neighbour, so each new key splits the gap the previous
// one left: the worst case for key growth.
void BM_InsertionsIntoOneGap(benchmark::State& state) {
    const FractionalIndex lower = index("a0");
    std::size_t finalLength = 0;
    for (auto _ : state) {
        FractionalIndex upper = index("a1");
        for (int i = 0; i < insertions; ++i) {
            auto next = FractionalIndex::between(&lower, &upper);
            if (!next)
                std::abort();
            upper = std::move(*next);
        }
        finalLength = upper.rawValue().size();
        benchmark::DoNotOptimize(upper);
    }
    state.counters["insertions"] = insertions;
    state.counters["finalKeyLength"] = static_cast<double>(finalLength);
}
BENCHMARK(BM_InsertionsIntoOneGap)->Unit(benchmark::kMillisecond);

void BM_KeysBetweenBounds(benchmark::State& state) {
    const FractionalIndex lower = index("a0");
    const FractionalIndex upper = index("a1");
    std::size_t longest = 0;
    for (auto _ : state) {
        auto keys = FractionalIndex::keys(&lower, &upper, insertions);
        if (!keys)
            std::abort();
        longest = 0;
        for (const FractionalIndex& key : *keys)
            longest = std::max(longest, key.rawValue().size());
        benchmark::DoNotOptimize(keys);
    }
    state.counters["keys"] = insertions;
    state.counters["longestKeyLength"] = static_cast<double>(longest);
}
BENCHMARK(BM_KeysBetweenBounds)->Unit(benchmark::kMillisecond);

void BM_KeysAfterLastKey(benchmark::State& state) {
    std::size_t longest = 0;
    for (auto _ : state) {
        auto keys = FractionalIndex::keys(nullptr, nullptr, insertions);
        if (!keys)
            std::abort();
        longest = keys->back().rawValue().size();
        benchmark::DoNotOptimize(keys);
    }
    state.counters["keys"] = insertions;
    state.counters["lastKeyLength"] = static_cast<double>(longest);
}
BENCHMARK(BM_KeysAfterLastKey)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
