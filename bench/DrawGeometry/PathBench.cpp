// Per-call cost of the path questions asked on every pointer movement and marquee update, against a
// curve-heavy outline: a wobbly closed ring of 64 cubic curves, like a large freehand blob.
#include "DrawGeometry/GeometryPathHitTester.hpp"
#include "DrawGeometry/GeometryPathRegionTester.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace vantiro {

namespace {
// Builds one closed outline and asks it the geometry questions an editor needs: flattening,
// distance, fill containment and the two marquee tests. The outline is made once and shared, so
// the loops time the questions and not its construction. The query points and rectangles are
// placed relative to the ring's centre at (500, 500), so changing the ring's size or place changes
// which case each benchmark measures.
constexpr int curveCount = 64;
const Scalar tolerance = Scalar::constant(0.25);

// Angle 0 points along positive x, so a radius of 300 gives (800, 500).
Point polar(double radius, double angle) {
    return *Point::make(500 + radius * std::cos(angle), 500 + radius * std::sin(angle));
}

GeometryPath curveHeavyPath() {
    GeometryPath path;
    const double step = 2 * 3.141592653589793 / curveCount;
    path.commands.push_back(PathCommand::move(polar(300, 0)));
    for (int i = 0; i < curveCount; ++i) {
        const double a = i * step;
        // Both ends of each curve lie at radius 300, while its control points swing to either
        // side: 360 then 240 for even curves, 260 then 340 for odd ones. This makes the outline
        // bend both ways within each curve.
        const double wobble = (i % 2 == 0) ? 60 : -40;
        path.commands.push_back(PathCommand::cubicCurve(
            polar(300 + wobble, a + step / 3), polar(300 - wobble, a + 2 * step / 3), polar(300, a + step)));
    }
    path.commands.push_back(PathCommand::close());
    return path;
}

const GeometryPath& sharedPath() {
    static const GeometryPath path = curveHeavyPath();
    return path;
}

void BM_Flatten(benchmark::State& state) {
    const GeometryPath& path = sharedPath();
    std::size_t points = 0;
    for (auto _ : state) {
        const auto contours = GeometryPathHitTester::flatten(path, tolerance);
        points = contours.front().points.size();
        benchmark::DoNotOptimize(contours.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_Flatten);

void BM_Distance(benchmark::State& state) {
    const GeometryPath& path = sharedPath();
    // About 290 units from the centre, so the pointer is near the outline, as when hovering over
    // an edge.
    const Point pointer = *Point::make(790, 510);
    for (auto _ : state)
        benchmark::DoNotOptimize(GeometryPathHitTester::distance(pointer, path, tolerance));
}
BENCHMARK(BM_Distance);

void BM_FillContains(benchmark::State& state) {
    const GeometryPath& path = sharedPath();
    // About 28 units from the centre, well inside the ring.
    const Point pointer = *Point::make(520, 480);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GeometryPathHitTester::contains(pointer, path, PathFillRule::nonZero, tolerance));
}
BENCHMARK(BM_FillContains);

void BM_RegionContainment(benchmark::State& state) {
    const GeometryPath& path = sharedPath();
    // The marquee spans 100 to 900 on both axes. No control point is farther than 360 from the
    // centre, so the ring stays within 140 to 860 and is fully contained.
    const Rect marquee = *Rect::make(100, 100, 800, 800);
    for (auto _ : state)
        benchmark::DoNotOptimize(GeometryPathRegionTester::test(
            path, marquee, PathRegionMode::containment, std::nullopt, Scalar::constant(1), tolerance));
}
BENCHMARK(BM_RegionContainment);

// The marquee lies inside the filled shape, so no edge meets it and every corner is ray-cast: the slowest
// intersection answer.
void BM_RegionIntersectionInside(benchmark::State& state) {
    const GeometryPath& path = sharedPath();
    const Rect marquee = *Rect::make(480, 480, 40, 40);
    for (auto _ : state)
        benchmark::DoNotOptimize(GeometryPathRegionTester::test(path, marquee, PathRegionMode::intersection,
                                                                PathFillRule::nonZero, Scalar::constant(1),
                                                                tolerance));
}
BENCHMARK(BM_RegionIntersectionInside);
} // namespace

} // namespace vantiro
