// Style editing at scale, everything selected: the inspector projection (run on every selection change),
// a stroke-colour command on rectangles beside the select-all nudge of the same rectangles (one store
// transaction each), a text-size command that lays 1,000 texts out again in the bundled fonts, and one
// tick of the opacity slider's live preview.
#include "DrawEditor/Actions/SelectionEditActions.hpp"
#include "DrawEditor/Style/StyleCommandActions.hpp"
#include "DrawEditor/Style/StyleOpacityGesture.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "bench/Common/PlainElement.hpp"
#include "bench/DrawModel/SizeRatio.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vantiro {

namespace {

ElementProviders styleBenchProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

// Rectangles or left-aligned auto-resizing texts on a lattice, all selected.
struct StyleBenchWindow {
    std::shared_ptr<EditorStore> store;
    std::shared_ptr<EditorSession> session;
    DrawingDefaultsStore defaults;

    StyleBenchWindow(int count, bool texts) {
        setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(),
               VANTIRO_RENDERING_BUNDLE_SOURCE, 0);
        Scene scene(DocumentSettings::defaults());
        const TextElement payload =
            *TextElement::make("Note", "Note", *Scalar::make(20), OpenInteger{5},
                               TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
                               *Scalar::make(1.25), std::nullopt, *Scalar::make(18), true, JSONObject());
        for (int i = 0; i < count; ++i) {
            const ElementCommon common =
                BenchElements::plainCommon("e-" + std::to_string(i), BenchElements::latticeGeometry(i));
            (void)scene.insert(
                Element(common, texts ? ElementKind::text(payload) : ElementKind::rectangle(), JSONObject()),
                std::nullopt, styleBenchProviders());
        }
        store =
            std::make_shared<EditorStore>(std::move(scene), styleBenchProviders(), HistoryLimits::defaults());
        session = std::make_shared<EditorSession>(store, ToolID::select, false, false);
        session->selectAll();
    }

    StyleCommandActions actions() {
        return StyleCommandActions{*session, *store, defaults, *TextLayoutEngineProducer::shared()};
    }
};

void BM_StyleInspectorProjection(benchmark::State& state) {
    StyleBenchWindow window(static_cast<int>(state.range(0)), false);
    const StyleCommandActions actions = window.actions();
    for (auto _ : state)
        benchmark::DoNotOptimize(actions.projection());
}
BENCHMARK(BM_StyleInspectorProjection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Alternates two colours so every run rewrites every rectangle.
void BM_StrokeColorCommand(benchmark::State& state) {
    StyleBenchWindow window(static_cast<int>(state.range(0)), false);
    const StyleCommandActions actions = window.actions();
    bool red = false;
    for (auto _ : state) {
        red = !red;
        const auto outcome = actions.perform(StyleCommandInvocation::strokeColor(
            red ? StyleColor::rgb(0xe0, 0x31, 0x31) : StyleColor::rgb(0, 0, 0)));
        if (!outcome)
            state.SkipWithError("stroke colour failed");
    }
}
BENCHMARK(BM_StrokeColorCommand)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference for the style command: the select-all nudge of the same rectangles, back and forth.
void BM_SelectAllNudge(benchmark::State& state) {
    StyleBenchWindow window(static_cast<int>(state.range(0)), false);
    double step = 1;
    for (auto _ : state) {
        step = -step;
        if (!SelectionEditActions(*window.session, *window.store).nudge(*Vector::make(step, 0)))
            state.SkipWithError("nudge failed");
    }
}
BENCHMARK(BM_SelectAllNudge)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The nudge at 10,000 over the nudge at 1,000, timed in alternating rounds. Target: at most 11.
void BM_SelectAllNudgeRatio(benchmark::State& state) {
    SizeRatio::ratio(state, [](int count) -> SizeRatio::Operation {
        auto window = std::make_shared<StyleBenchWindow>(count, false);
        auto step = std::make_shared<double>(1);
        return [window, step] {
            *step = -*step;
            if (!SelectionEditActions(*window->session, *window->store).nudge(*Vector::make(*step, 0)))
                std::abort();
        };
    });
    state.counters["target_ratio"] = 11;
}
BENCHMARK(BM_SelectAllNudgeRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TextSizeCommand(benchmark::State& state) {
    StyleBenchWindow window(static_cast<int>(state.range(0)), true);
    const StyleCommandActions actions = window.actions();
    bool large = false;
    for (auto _ : state) {
        large = !large;
        const auto outcome = actions.perform(
            StyleCommandInvocation::textSize(large ? TextSizeOption::large : TextSizeOption::extraLarge));
        if (!outcome)
            state.SkipWithError("text size failed");
    }
}
BENCHMARK(BM_TextSizeCommand)->Arg(1000)->Unit(benchmark::kMillisecond);

// One slider movement during a running drag: the preview states of every selected element.
void BM_OpacityPreviewTick(benchmark::State& state) {
    StyleBenchWindow window(static_cast<int>(state.range(0)), false);
    StyleOpacityGesture gesture(*window.session, *window.store, window.defaults);
    if (!gesture.begin())
        state.SkipWithError("opacity drag did not begin");
    double value = 50;
    for (auto _ : state) {
        value = value == 50 ? 60 : 50;
        gesture.update(*Opacity::make(*Scalar::make(value)));
    }
    if (!gesture.isActive())
        state.SkipWithError("opacity drag ended");
    gesture.cancel();
}
BENCHMARK(BM_OpacityPreviewTick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
