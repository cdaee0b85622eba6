// The style inspector of a window whose selection is large (rectangles on a lattice, one of them dashed at
// half opacity), offscreen:
// - a refresh after a selection change: the projection of 1,000 or 10,000 selected elements and the
//   panel's update in place with its layouts run, alternating between the plain rectangles (every field
//   uniform) and a selection holding the odd one (stroke style and opacity mixed); target 16 ms at 10,000;
// - one opacity slider tick with 1,000 selected: the knob's move through the slider, the interaction and
//   the live gesture's preview, the panel's refresh from the new projection, and the canvas frame painted
//   through the canvas made by CanvasRepresentable on the benchmark's executor (1920 × 1080 view points at
//   device ratio 2, every element in view), split into those three; target 16 ms.
#include "DrawEditor/CanvasView/CanvasRepresentable.hpp"
#include "DrawEditor/Style/StyleCommandActions.hpp"
#include "DrawEditor/Style/StyleOpacityGesture.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
#include "Vantiro/StyleInspector/StyleOpacitySlider.hpp"
#include "bench/Common/PlainElement.hpp"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "bench/Vantiro/VantiroBenchSupport.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace vantiro {

namespace {

const Log::ScopedSink inspectorBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

ElementProviders inspectorProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

// `count` plain rectangles and one more, dashed at half opacity, all on the lattice; the panel beside them.
struct StyleInspectorBenchWindow {
    std::shared_ptr<EditorStore> store;
    std::shared_ptr<EditorSession> session;
    std::shared_ptr<DrawingDefaultsStore> defaults = std::make_shared<DrawingDefaultsStore>();
    std::shared_ptr<StyleOpacityGesture> gesture;
    std::shared_ptr<StyleInspectorInteraction> interaction;
    std::unique_ptr<StyleInspectorView> panel;
    std::unordered_set<ElementID> plain;
    std::unordered_set<ElementID> withOdd;

    explicit StyleInspectorBenchWindow(int count) {
        VantiroBench::application();
        Scene scene(DocumentSettings::defaults());
        const ElementStyle base = ElementStyle::defaults();
        for (int i = 0; i <= count; ++i) {
            ElementCommon common =
                BenchElements::plainCommon("e-" + std::to_string(i), BenchElements::latticeGeometry(i));
            if (i == count)
                common.style = *ElementStyle::make(base.strokeColor(), base.backgroundColor(),
                                                   base.fillStyle(), base.strokeWidth(),
                                                   StrokeStyle(StrokeStyle::Kind::dashed), base.roughness(),
                                                   base.roundness(), *Opacity::make(*Scalar::make(50)));
            (void)scene.insert(Element(common, ElementKind::rectangle(), JSONObject()), std::nullopt,
                               inspectorProviders());
            if (i < count)
                plain.insert(common.id);
            if (i > 0)
                withOdd.insert(common.id);
        }
        store =
            std::make_shared<EditorStore>(std::move(scene), inspectorProviders(), HistoryLimits::defaults());
        session = std::make_shared<EditorSession>(store, ToolID::select, false, false);
        gesture = std::make_shared<StyleOpacityGesture>(*session, *store, *defaults);
        interaction = StyleInspectorInteraction::bound(actions(), gesture);
        panel = std::make_unique<StyleInspectorView>(interaction, StyleColorRow::SamplerFactory());
        panel->resize(280, 900);
        panel->show();
        session->select(plain);
        refresh();
    }

    StyleCommandActions actions() const {
        return StyleCommandActions{*session, *store, *defaults, *TextLayoutEngineProducer::shared()};
    }

    // As the window does on every change: a fresh projection, the panel updated and laid out.
    void refresh() {
        panel->setProjection(actions().projection());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
};

void BM_InspectorRefreshAfterSelectionChange(benchmark::State& state) {
    StyleInspectorBenchWindow window(static_cast<int>(state.range(0)));
    bool odd = false;
    for (auto _ : state) {
        state.PauseTiming();
        odd = !odd;
        window.session->select(odd ? window.withOdd : window.plain);
        state.ResumeTiming();
        window.refresh();
    }
    if (window.panel->row(StyleField::opacity) == nullptr)
        state.SkipWithError("the panel shows no opacity row");
}
BENCHMARK(BM_InspectorRefreshAfterSelectionChange)
    ->Arg(1'000)
    ->Arg(10'000)
    ->ArgNames({"selected"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OpacitySliderTickToPaintedFrame(benchmark::State& state) {
    constexpr double width = 1920, height = 1080, scale = 2;
    StyleInspectorBenchWindow window(static_cast<int>(state.range(0)));
    // The lattice spans 2,000 scene units across: all of it in view.
    const CanvasRepresentable representable{
        window.store,
        std::make_shared<CanvasViewportState>(*Viewport::make(*Point::make(-20, -20), 0.9)),
        window.session,
        std::make_shared<EditorCommandRegistry>(GridIntervalSource{}),
        window.defaults,
        nullptr,
        {},
        {},
        &VantiroBench::executor()};
    representable.viewportState->setScheduleMetricsPublication(
        [](std::function<void()> action) { action(); });
    const CanvasRepresentable::Coordinator coordinator = representable.makeCoordinator();
    std::unique_ptr<EditorCanvasView> canvas = representable.makeCanvas(coordinator);
    canvas->resize(static_cast<int>(width), static_cast<int>(height));
    canvas->setBackingScaleOverride(scale);
    QImage target(static_cast<int>(width * scale), static_cast<int>(height * scale),
                  QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(scale);
    const auto frame = [&] {
        QPainter painter(&target);
        canvas->composeFrame(painter, canvas->pendingRepaint().boundingRect());
    };
    frame();

    auto* row = qobject_cast<StyleOpacitySlider*>(window.panel->row(StyleField::opacity));
    StyleOpacityTrackingSlider* slider = row != nullptr ? row->slider() : nullptr;
    if (slider == nullptr) {
        state.SkipWithError("the panel shows no opacity slider");
        return;
    }
    const QPointF middle(slider->width() / 2.0, slider->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, middle, slider->mapToGlobal(middle), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &press);
    if (!window.interaction->isOpacityGestureActive()) {
        state.SkipWithError("the opacity drag did not begin");
        return;
    }
    // Where a tick's time goes, in milliseconds: the knob to the store's preview and the canvas's
    // projection, the panel, the painted frame.
    using Clock = std::chrono::steady_clock;
    const auto milliseconds = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    double preview = 0, panel = 0, painted = 0;
    const int draftDraws = canvas->layerDrawCount(1), interactionDraws = canvas->layerDrawCount(2);
    int value = 50;
    for (auto _ : state) {
        value = value == 50 ? 60 : 50;
        const Clock::time_point start = Clock::now();
        slider->setValue(value);
        const Clock::time_point previewed = Clock::now();
        window.refresh();
        const Clock::time_point refreshed = Clock::now();
        frame();
        preview += milliseconds(previewed - start);
        panel += milliseconds(refreshed - previewed);
        painted += milliseconds(Clock::now() - refreshed);
    }
    const auto ticks = static_cast<double>(state.iterations());
    state.counters["previewMs"] = preview / ticks;
    state.counters["panelMs"] = panel / ticks;
    state.counters["frameMs"] = painted / ticks;
    state.counters["staticDraws"] = canvas->layerDrawCount(0);
    state.counters["draftDrawsPerTick"] = (canvas->layerDrawCount(1) - draftDraws) / ticks;
    state.counters["interactionDrawsPerTick"] = (canvas->layerDrawCount(2) - interactionDraws) / ticks;
    (void)window.interaction->cancelActiveOpacityGesture();
    CanvasRepresentable::dismantleCanvas(*canvas, coordinator);
}
BENCHMARK(BM_OpacitySliderTickToPaintedFrame)
    ->Arg(1'000)
    ->ArgNames({"selected"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

} // namespace vantiro
