// The command layer at 10,000 elements with 1,000 selected: every enabled rule of the registry asked once,
// as a menu does before it shows (it must stay well under a frame); the duplicate of the selection, one
// store transaction with its copy plan; and the plain-text paste of a text at the clipboard's 8 MiB string
// limit, laid out whole on the main thread: the window's worst case.
#include "DrawEditor/Clipboard/ClipboardEditingActions.hpp"
#include "DrawEditor/Commands/EditorCommandRegistry.hpp"
#include "DrawModel/Scene/DocumentSettings.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "bench/Common/PlainElement.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// IDs the store generates start with "new-", so they cannot clash with the "shape-" and "label-"
// names the scene is built from. The fixed clock and counted values keep runs repeatable.
ElementProviders commandBenchProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

ElementCommon commandBenchCommon(const std::string& id, Rect frame) {
    return BenchElements::plainCommon(id, ElementGeometry{frame, Angle()});
}

// Shapes on a grid; every fifth shape holds a label right above it. The selection is every tenth shape,
// half of them labelled containers.
struct CommandBenchWindow {
    std::shared_ptr<EditorStore> store;
    std::shared_ptr<EditorSession> session;
    std::shared_ptr<CanvasViewportState> viewportState;
    DrawingDefaultsStore defaults;
    UnavailableCanvasExportActions exportActions;

    // elementCount counts labels too, and selectedCount is an upper limit. At 10,000 elements the
    // loop makes 8,333 shapes and 1,667 labels; 834 of those shapes have an index divisible by
    // ten, so a limit of 1,000 takes all 834. If the last shape added has a label, the scene may
    // end one element over the count.
    CommandBenchWindow(int elementCount, int selectedCount) {
        Scene scene(DocumentSettings::defaults());
        std::unordered_set<ElementID> selected;
        int shapes = 0;
        for (int i = 0; scene.snapshot().elements.size() < static_cast<std::size_t>(elementCount); ++i) {
            const std::string id = "shape-" + std::to_string(i);
            // A hundred columns at a pitch of 30 leave gaps of 10 between the 20-unit shapes. The
            // integer division picks the row: shape 250 lands in column 50, row 2, at (1500, 60).
            const Rect frame = *Rect::make(i % 100 * 30, i / 100 * 30, 20, 20);
            ElementCommon common = commandBenchCommon(id, frame);
            const bool labelled = i % 5 == 0;
            // The link is written on both sides: the shape lists the label's ID here, before that
            // label exists, and the text inserted next names the shape as its container. Change
            // both together.
            if (labelled)
                common.relationships.boundElements = std::vector<BoundElement>{
                    {*ElementID::fromRawValue("label-" + id), OpenString{"text"}, {}}};
            (void)scene.insert(Element(common, ElementKind::rectangle(), JSONObject()), std::nullopt,
                               commandBenchProviders());
            if (labelled) {
                // The label's frame is 10 high and starts 5 below the shape's top, which centres
                // it in the 20-high shape.
                const TextElement text = *TextElement::make(
                    "L", "L", *Scalar::make(20), OpenInteger{5}, TextAlign(TextAlign::Kind::center),
                    VerticalAlign(VerticalAlign::Kind::middle), *Scalar::make(1.25), common.id,
                    *Scalar::make(18), false, JSONObject());
                (void)scene.insert(
                    Element(
                        commandBenchCommon("label-" + id, *Rect::make(frame.origin().x.value(),
                                                                      frame.origin().y.value() + 5, 20, 10)),
                        ElementKind::text(text), JSONObject()),
                    std::nullopt, commandBenchProviders());
            }
            // The counter advances only for indexes divisible by ten, because the left test
            // short-circuits.
            if (i % 10 == 0 && shapes++ < selectedCount)
                selected.insert(common.id);
        }
        store = std::make_shared<EditorStore>(std::move(scene), commandBenchProviders(),
                                              HistoryLimits::defaults());
        session = std::make_shared<EditorSession>(store, ToolID::select, false, false);
        viewportState = std::make_shared<CanvasViewportState>(*Viewport::make(*Point::make(0, 0), 1.0));
        // Runs a scheduled publication at once, so nothing waits for an event loop. It is
        // installed before updateMetrics so that it already applies to that call.
        viewportState->setScheduleMetricsPublication([](std::function<void()> action) { action(); });
        viewportState->updateMetrics(*CanvasMetrics::make(*Rect::make(0, 0, 1200, 800), 2.0));
        session->select(std::move(selected));
    }

    // Built from the window's own members, so the window must outlive the context.
    EditorCommandContext context() {
        return EditorCommandContext{*session, *store, *viewportState, defaults, exportActions};
    }
};

void BM_AllEnabledRules(benchmark::State& state) {
    CommandBenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The grid interval is the document's grid size, or 20 when it has none; the second argument
    // is ignored.
    const EditorCommandRegistry registry(
        [](std::optional<double> gridSize, double) { return gridSize.value_or(20); });
    const EditorCommandContext context = window.context();
    for (auto _ : state) {
        // Summing the answers and handing the total to DoNotOptimize keeps the compiler from
        // dropping the calls.
        int enabled = 0;
        for (const EditorCommand& command : registry.commands())
            enabled += command.isEnabled(context) ? 1 : 0;
        benchmark::DoNotOptimize(enabled);
    }
}
BENCHMARK(BM_AllEnabledRules)->Args({10'000, 1'000})->Unit(benchmark::kMillisecond);

void BM_DuplicateSelection(benchmark::State& state) {
    CommandBenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // A copy, so it still holds the starting IDs whatever the session selects later.
    const EditorSelection::IDs selection = window.session->selectedIDs();
    for (auto _ : state) {
        SelectionEditActions actions(*window.session, *window.store);
        const auto duplicated = actions.duplicate();
        // The outer test catches a refused command, the inner one a command that ran but reported
        // no duplicate.
        if (!duplicated || !*duplicated)
            state.SkipWithError("duplicate failed");
        // Undo and reselection happen off the clock. Without them the scene would grow with every
        // pass and the next duplicate would start from another selection.
        state.PauseTiming();
        (void)window.store->undo();
        window.session->select(selection);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DuplicateSelection)->Args({10'000, 1'000})->Unit(benchmark::kMillisecond);

// Lines of about 80 characters, as a pasted document has them.
std::string commandBenchText(std::size_t bytes) {
    // 82 bytes with its newline, so 64 KiB takes 799 whole lines (65,518 bytes) and 18 bytes of
    // padding.
    const std::string line =
        "The quick brown fox jumps over the lazy dog while the editor lays out every line.\n";
    std::string text;
    text.reserve(bytes);
    while (text.size() + line.size() <= bytes)
        text += line;
    // Pads to exactly the requested size. The loop never passes that size, so the subtraction
    // cannot wrap; a request shorter than one line yields only padding.
    text.append(bytes - text.size(), 'x');
    return text;
}

void BM_PasteTextAtTheStringLimit(benchmark::State& state) {
    // The final 0 keeps a value already set in the environment. This comes before anything that
    // might lay out text.
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    // Starts with no elements, so the timing is that of the pasted text alone.
    CommandBenchWindow window(0, 0);
    ClipboardEditingActions actions(*window.session, *window.store, *window.viewportState, window.defaults);
    const std::string text = commandBenchText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const auto pasted = actions.pasteText(text, window.defaults.drawingDefaults(), *Point::make(0, 0));
        if (!pasted || !*pasted)
            state.SkipWithError("paste failed");
        // Undoing off the clock gives each pass the same empty scene.
        state.PauseTiming();
        (void)window.store->undo();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// The iteration count is fixed at two, so each reported time averages just two pastes.
BENCHMARK(BM_PasteTextAtTheStringLimit)
    ->Arg(64 * 1024)
    ->Arg(ClipboardEditingActions::maximumTextBytes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

} // namespace vantiro

namespace vantiro {
namespace {
// Times one rule per run, to show which of them dominates the total in BM_AllEnabledRules.
void BM_EnabledRuleEach(benchmark::State& state) {
    CommandBenchWindow window(10'000, 1'000);
    const EditorCommandRegistry registry(
        [](std::optional<double> gridSize, double) { return gridSize.value_or(20); });
    const EditorCommandContext context = window.context();
    // The argument is an unchecked index into the registry's commands, so the registered range
    // must stay within their number.
    const EditorCommand& command = registry.commands()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(command.id.rawValue);
    for (auto _ : state)
        benchmark::DoNotOptimize(command.isEnabled(context));
}
// DenseRange includes both ends: 36 runs, indexes 0 to 35. Adjust it when the registry's command
// count changes.
BENCHMARK(BM_EnabledRuleEach)->DenseRange(0, 35)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace vantiro
