// One pointer event of a drag of the free end of a selected arrow bound at its start, through the path the
// canvas runs: the gesture session's draft and target resolution, the store's preview with its repairs,
// and the canvas projection's refresh of the selection's handles and the binding stub. The scene holds the
// bound box and the arrow, plain shapes up to its size, and on top the shape the end is dragged over (the
// arrow-target search walks the scene from the top, so it stops there at once; over empty canvas it visits
// every element, which GestureDraftBench's target walk times). The cost must not grow with the scene.
#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Canvas/CanvasProjection.hpp"
#include "DrawEditor/Gestures/EditorGestureSession.hpp"
#include "DrawEditor/Gestures/GestureLifecycleSink.hpp"
#include "DrawEditor/Gestures/GestureThreshold.hpp"
#include "DrawEditor/SelectTool/LinearEndpointDraftProvider.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "bench/Common/PlainElement.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vantiro {

namespace {

const bool endpointBenchBundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

ElementProviders endpointBenchProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

ElementID endpointBenchID(const std::string& raw) {
    return *ElementID::fromRawValue(raw);
}

// The box at (0, 0) with the arrow from its right side bound to it, plain ellipses, and the target box at
// (400, 100) on top: `count` elements in all.
std::shared_ptr<EditorStore> endpointBenchStore(int count) {
    Scene scene(DocumentSettings::defaults());
    const Rect frame = *Rect::make(0, 0, 100, 100);
    ElementCommon box = BenchElements::plainCommon("box", {frame, Angle::zero()});
    box.relationships.boundElements =
        std::vector<BoundElement>{{endpointBenchID("arrow"), OpenString{"arrow"}, {}}};
    (void)scene.insert(Element(std::move(box), ElementKind::rectangle(), JSONObject()), std::nullopt,
                       endpointBenchProviders());
    ElementFactory::LinearContent line;
    line.points = {*Point::make(100, 50), *Point::make(300, 50)};
    line.startBinding = ElementBinding{endpointBenchID("box"), std::nullopt,        std::nullopt,
                                       *Point::make(1, 0.5),   OpenString{"orbit"}, JSONObject()};
    const Element arrow = *ElementFactory(endpointBenchProviders()).makeArrow(line, {});
    ElementCommon arrowCommon = arrow.common();
    arrowCommon.id = endpointBenchID("arrow");
    (void)scene.insert(arrow.withCommon(std::move(arrowCommon)), std::nullopt, endpointBenchProviders());
    for (int i = 3; i < count; ++i)
        (void)scene.insert(
            Element(BenchElements::plainCommon(
                        "p-" + std::to_string(i),
                        {*Rect::make(1000 + i % 100 * 20.0, i / 100 * 20.0, 15, 15), Angle::zero()}),
                    ElementKind::ellipse(), JSONObject()),
            std::nullopt, endpointBenchProviders());
    (void)scene.insert(
        Element(BenchElements::plainCommon("target", {*Rect::make(400, 100, 100, 100), Angle::zero()}),
                ElementKind::rectangle(), JSONObject()),
        std::nullopt, endpointBenchProviders());
    return std::make_shared<EditorStore>(std::move(scene), endpointBenchProviders(),
                                         HistoryLimits::defaults());
}

void BM_SelectedBoundArrowEndpointDragEvent(benchmark::State& state) {
    const int count = std::max(3, static_cast<int>(state.range(0)));
    const std::shared_ptr<EditorStore> store = endpointBenchStore(count);
    EditorSession session(store, ToolID::select, false, true);
    session.select({endpointBenchID("arrow")});
    const CanvasMetrics metrics = *CanvasMetrics::make(*Rect::make(0, 0, 1600, 1000), 2);
    auto viewportState = std::make_shared<CanvasViewportState>(*Viewport::make(Point{}, 1));
    const std::shared_ptr<CanvasProjection> projection =
        CanvasProjection::make(store, session, viewportState, metrics);
    const ViewportTransform transform = projection->transform();
    EditorGestureSession gestures(
        std::make_shared<EditorStoreGestureSink>(store), GestureThreshold::standard(),
        [](const std::vector<ElementState>&) {},
        [&](const std::optional<ArrowTargetState>& target) { projection->setArrowTargetState(target); });
    const SceneSnapshot snapshot = store->snapshot();
    auto provider = LinearEndpointDraftProvider::make(endpointBenchID("arrow"), LinearEndpoint::end, snapshot,
                                                      store->providers(), TextLayoutEngineProducer::shared(),
                                                      GridSnapContext::disabled(),
                                                      ArrowBindingDraftContext{snapshot, transform});
    if (!provider) {
        state.SkipWithError("no endpoint provider");
        return;
    }
    // The free end, dragged onto the target box and back and forth over it.
    const Point grab = *Point::make(300, 50);
    gestures.begin(std::move(provider), grab, transform, {}, 0);
    gestures.drag(*Point::make(420, 120), transform, {}, 0.01);
    // Both ends bound: the start to its box, the dragged end to the target under it.
    if (!projection->arrowBindingStub() || projection->arrowBindingStub()->ends.size() != 2 ||
        !projection->handleLayout()) {
        state.SkipWithError("the drag shows no stub of two ends or no handles");
        return;
    }
    std::int64_t step = 0;
    for (auto _ : state) {
        const double offset = static_cast<double>(step % 16) * 3.0;
        gestures.drag(*Point::make(420 + offset, 120 + offset), transform, {},
                      0.02 + 0.01 * static_cast<double>(step));
        ++step;
    }
    (void)gestures.cancel();
    state.counters["elements"] = count;
    state.counters["target_ms_at_50000"] = 0.1;
}
BENCHMARK(BM_SelectedBoundArrowEndpointDragEvent)
    ->Arg(3)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
