// One drag of a long freehand stroke: the builder takes the event's sample, the whole ink path is rebuilt
// into the element and the store's preview replaced. It runs at pointer rate, so at 8,000 stored samples
// it must stay well under a millisecond. Each event moves the stroke's tip within the decimation tolerance,
// so the stroke keeps its size (and never reaches the cap's rebuild) while every event changes the element.
// The committed drawing's size should not matter: the preview holds only the new element.
#include "DrawEditor/Defaults/DrawingDefaults.hpp"
#include "DrawEditor/Ink/FreehandGestureSession.hpp"
#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "DrawEditor/Viewport/Viewport.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace vantiro {

namespace {

ElementProviders inkBenchProviders(const std::string& prefix = "new-") {
    return ElementProviders{FixedProviders::countingIDs(prefix), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

std::shared_ptr<EditorStore> inkBenchStore(int count) {
    Scene scene(DocumentSettings::defaults());
    const ElementFactory factory(inkBenchProviders("shape-"));
    for (int i = 0; i < count; ++i)
        (void)scene.insert(factory.makeRectangle(*Rect::make(i % 100 * 20, i / 100 * 20, 15, 15), {}),
                           std::nullopt, inkBenchProviders());
    return std::make_shared<EditorStore>(std::move(scene), inkBenchProviders(), HistoryLimits::defaults());
}

InkInputSample inkBenchSample(double x, double y, InkDeviceKind device) {
    const std::optional<Scalar> pressure =
        device == InkDeviceKind::stylus ? Scalar::make(0.5) : std::optional<Scalar>();
    return InkInputSample{*Point::make(x, y), pressure, 0.0, {}};
}

void BM_FreehandExtendAt8000Samples(benchmark::State& state) {
    const auto device = static_cast<InkDeviceKind>(state.range(1));
    const std::shared_ptr<EditorStore> store = inkBenchStore(static_cast<int>(state.range(0)));
    EditorSession editor(store, ToolID::pencil, false, true);
    FreehandGestureSession freehand(std::make_shared<EditorStoreGestureSink>(store), editor);
    const ViewportTransform transform(*Viewport::make(Point::zero(), *Scalar::make(1)),
                                      *CanvasMetrics::make(*Rect::make(0, 0, 1600, 1000), 2.0));
    const FreehandStrokeContext context =
        FreehandStrokeContext::forPress(device, DrawingDefaults::standard(), *store, transform);
    if (!freehand.begin(context, inkBenchSample(0, 0, device))) {
        state.SkipWithError("the stroke did not begin");
        return;
    }
    // A winding stroke one scene unit between samples: 8,000 stored samples.
    std::vector<InkInputSample> body;
    for (int i = 1; i < 8000; ++i)
        body.push_back(inkBenchSample(i % 400 * 1.0, i / 400 * 3.0, device));
    freehand.extend(body);
    const InkInputSample last = body.back();
    std::int64_t event = 0;
    for (auto _ : state) {
        const double tip = 0.1 + 0.1 * static_cast<double>(event++ % 3);
        const InkInputSample sample =
            inkBenchSample(last.point.x.value() + tip, last.point.y.value() + tip, device);
        freehand.extend(std::span(&sample, 1));
    }
    if (freehand.phase() != FreehandGesturePhase::drawing || freehand.builder()->sampleCount() != 8000)
        state.SkipWithError("the stroke did not stay at 8,000 samples");
    state.counters["samples"] = static_cast<double>(freehand.builder()->sampleCount());
}
BENCHMARK(BM_FreehandExtendAt8000Samples)
    ->ArgNames({"elements", "device"})
    ->Args({0, static_cast<int>(InkDeviceKind::simulated)})
    ->Args({0, static_cast<int>(InkDeviceKind::stylus)})
    ->Args({10000, static_cast<int>(InkDeviceKind::stylus)})
    ->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace vantiro
