// Pasting one long line of plain text, as a log or a minified file copied from elsewhere holds it: the
// paste lays the text out whole on the main thread to size its element. Target: a 1 MiB line pasted in
// under 100 ms (pasteMs beside targetMs), as a layout of it costs (bench_DrawRendering, LongTextLayout).
// The first paste in the process (firstMs) lays out with fresh memory; pasteMs is the best of the later
// ones.
#include "DrawEditor/Clipboard/ClipboardEditingActions.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace vantiro {

namespace {

// An empty drawing in a window 1200 by 800 points wide.
struct PasteBenchWindow {
    std::shared_ptr<EditorStore> store = std::make_shared<EditorStore>(
        Scene(DocumentSettings::defaults()),
        ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                         FixedProviders::counting(1)},
        HistoryLimits::defaults());
    std::shared_ptr<EditorSession> session =
        std::make_shared<EditorSession>(store, ToolID::select, false, false);
    std::shared_ptr<CanvasViewportState> viewportState =
        std::make_shared<CanvasViewportState>(*Viewport::make(*Point::make(0, 0), 1.0));
    DrawingDefaultsStore defaults;

    PasteBenchWindow() {
        viewportState->setScheduleMetricsPublication([](std::function<void()> action) { action(); });
        viewportState->updateMetrics(*CanvasMetrics::make(*Rect::make(0, 0, 1200, 800), 2.0));
    }
};

// Words and spaces without a line break.
std::string pasteBenchLine(std::size_t bytes) {
    const std::string words =
        "Sketch the flow, bind arrows to boxes and label every step clearly, 42 times. ";
    std::string text;
    text.reserve(bytes + words.size());
    while (text.size() < bytes)
        text += words;
    text.resize(bytes);
    return text;
}

void BM_PasteLongLine(benchmark::State& state) {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    PasteBenchWindow window;
    ClipboardEditingActions actions(*window.session, *window.store, *window.viewportState, window.defaults);
    const std::string text = pasteBenchLine(static_cast<std::size_t>(state.range(0)));
    double best = std::numeric_limits<double>::infinity();
    double first = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto pasted = actions.pasteText(text, window.defaults.drawingDefaults(), *Point::make(0, 0));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (first == 0)
            first = ms;
        best = std::min(best, ms);
        if (!pasted || !*pasted)
            state.SkipWithError("paste failed");
        state.PauseTiming();
        (void)window.store->undo();
        state.ResumeTiming();
    }
    state.counters["firstMs"] = first;
    state.counters["pasteMs"] = best;
    if (state.range(0) == 1 << 20)
        state.counters["targetMs"] = 100;
}
BENCHMARK(BM_PasteLongLine)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace vantiro
