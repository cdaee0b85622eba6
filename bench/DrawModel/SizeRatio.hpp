// Timing one operation over drawings of two sizes and reporting the larger cost over the smaller. Times
// drift on these shared machines, so the two sizes are timed in alternating rounds (a slow spell hits
// both alike) on the thread's own processor clock, and the best round of each size is compared.
#pragma once

#include "bench/Common/ThreadClock.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace vantiro {

namespace SizeRatio {

// One operation over a drawing of a given size, prepared outside the timing.
using Operation = std::function<void()>;
using Preparation = std::function<Operation(int count)>;

// Microseconds per operation of one batch.
inline double timedBatch(const Operation& operation, int batch) {
    const double start = ThreadClock::seconds();
    for (int i = 0; i < batch; ++i)
        operation();
    return (ThreadClock::seconds() - start) * 1e6 / batch;
}

// The batch size whose run takes at least 20 ms, so that clock resolution does not matter.
inline int calibratedBatch(const Operation& operation) {
    operation();
    int batch = 1;
    while (timedBatch(operation, batch) * batch < 20'000 && batch < 1 << 20)
        batch *= 2;
    return batch;
}

inline void run(benchmark::State& state, const Preparation& prepare) {
    const Operation operation = prepare(static_cast<int>(state.range(0)));
    for (auto _ : state)
        operation();
    state.counters["elements"] = static_cast<double>(state.range(0));
}

inline void ratio(benchmark::State& state, const Preparation& prepare) {
    const Operation small = prepare(1'000);
    const Operation large = prepare(10'000);
    double atSmall = 0;
    double atLarge = 0;
    for (auto _ : state) {
        const int smallBatch = calibratedBatch(small);
        const int largeBatch = calibratedBatch(large);
        for (int round = 0; round < 15; ++round) {
            const double smallEach = timedBatch(small, smallBatch);
            const double largeEach = timedBatch(large, largeBatch);
            atSmall = round == 0 ? smallEach : std::min(atSmall, smallEach);
            atLarge = round == 0 ? largeEach : std::min(atLarge, largeEach);
        }
    }
    state.counters["us_at_1000"] = atSmall;
    state.counters["us_at_10000"] = atLarge;
    state.counters["ratio_10000_to_1000"] = atLarge / atSmall;
}

} // namespace SizeRatio

} // namespace vantiro
