// Boost.JSON's own parse of the same bytes, timed beside our readers as the reference their targets are
// stated against.
#pragma once

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <cstdint>
#include <string>

namespace vantiro {

namespace BenchReference {

inline void boostParse(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        boost::json::value value = boost::json::parse(bytes);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["fileBytes"] = static_cast<double>(bytes.size());
}

} // namespace BenchReference

} // namespace vantiro
