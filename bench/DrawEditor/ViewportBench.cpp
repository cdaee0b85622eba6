// The view and scene mappings run for every pointer event and every projected point of a frame: their
// per-call cost, over a spread of points so that nothing folds into a constant.
#include "DrawEditor/Viewport/ViewportTransform.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace vantiro {

namespace {

ViewportTransform benchTransform() {
    return ViewportTransform(*Viewport::make(*Point::make(-120.5, 48.25), 1.7),
                             *CanvasMetrics::make(*Rect::make(0, 0, 1920, 1080), 2.0));
}

std::vector<Point> benchPoints() {
    std::vector<Point> points;
    for (int i = 0; i < 1024; ++i)
        points.push_back(*Point::make(0.37 * i, 1080 - 0.91 * i));
    return points;
}

void viewToScene(benchmark::State& state) {
    const ViewportTransform transform = benchTransform();
    const std::vector<Point> points = benchPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(transform.viewToScene(points[i & 1023]));
        ++i;
    }
}

void sceneToView(benchmark::State& state) {
    const ViewportTransform transform = benchTransform();
    const std::vector<Point> points = benchPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(transform.sceneToView(points[i & 1023]));
        ++i;
    }
}

} // namespace

BENCHMARK(viewToScene);
BENCHMARK(sceneToView);

} // namespace vantiro
