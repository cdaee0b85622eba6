// The outline of one long ink stroke, 10,000 samples with pen pressures, in both styles: pressure-sensitive
// (stroke points, then outline points) and constant width (streamline, then outline), each with its
// smoothing into the outline and centre-line paths.
#include "DrawRendering/Freehand/FreehandStrokeGeometry.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace vantiro {
namespace {

// A looping scribble: circles drifting to the right with a slow wave, pressure rising and falling.
std::vector<InkSegment> freehandBenchStroke(int samples) {
    std::vector<InkSample> points;
    points.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double t = i * 0.05;
        const double x = i * 0.4 + std::cos(t) * 30;
        const double y = std::sin(t) * 30 + std::sin(t * 0.07) * 80;
        const double pressure = 0.5 + 0.45 * std::sin(t * 0.3);
        points.push_back(*InkSample::make(*Point::make(x, y), Scalar::make(pressure)));
    }
    return {*InkSegment::make(InkSegmentKind::free, std::move(points))};
}

void freehandBenchOutline(benchmark::State& state, const FreeDrawVariability& variability) {
    const std::vector<InkSegment> stroke = freehandBenchStroke(10'000);
    std::size_t points = 0;
    for (auto _ : state) {
        auto result = FreehandStrokeGeometry::make(stroke, false, variability, true, 2, 0.5);
        points = result ? result->outlinePolygon.size() : 0;
        benchmark::DoNotOptimize(result);
    }
    state.counters["outlinePoints"] = static_cast<double>(points);
    state.SetItemsProcessed(state.iterations() * 10'000);
}

void BM_FreehandOutlineVariable(benchmark::State& state) {
    freehandBenchOutline(state, FreeDrawVariability::variable());
}
BENCHMARK(BM_FreehandOutlineVariable)->Unit(benchmark::kMicrosecond);

void BM_FreehandOutlineConstant(benchmark::State& state) {
    freehandBenchOutline(state, FreeDrawVariability::constant());
}
BENCHMARK(BM_FreehandOutlineConstant)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantiro
