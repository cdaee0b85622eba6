// The export sheet on synthetic drawings (a quarter each of rectangles, text, arrows and ink strokes):
// opening it until the size line is known (the preparation on every core, the model, its validation and
// the line), and one keystroke in the padding field (the text stored and the sheet validated again), which
// must cost the same at 1,000 and 10,000 elements.
#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "Vantiro/Export/ExportMessages.hpp"
#include "Vantiro/Export/ExportRuntime.hpp"
#include "Vantiro/Export/ExportSheetModel.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace vantiro;

namespace {

// The standard registry's SVG backend reads the bundled fonts.
const bool sheetBenchBundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

const Log::ScopedSink sheetBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

Executor& sheetBenchExecutor() {
    static Executor executor;
    return executor;
}

const ExportFormatRegistry& sheetBenchRegistry() {
    static const ExportFormatRegistry registry = ExportFormatRegistry::standard(&sheetBenchExecutor());
    return registry;
}

const SceneSnapshot& sheetBenchDrawing(int count) {
    static std::map<int, SceneSnapshot> drawings;
    auto found = drawings.find(count);
    if (found == drawings.end()) {
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::quarters);
        options.elementCount = count;
        auto loaded =
            ExcalidrawCodec().decode(SyntheticDocument::text(options), FixedProviders::deterministic());
        if (!loaded) {
            std::fprintf(stderr, "the benchmark drawing did not load\n");
            std::abort();
        }
        found = drawings.emplace(count, loaded->scene.snapshot()).first;
    }
    return found->second;
}

ExportPreferences sheetBenchPreferences() {
    ExportPreferences preferences = ExportPreferences::defaults(sheetBenchRegistry());
    preferences.lastFormat = PNGExportBackend::formatID();
    // Small enough for any drawing to stay within the bitmap limits, so the line always shows a size.
    preferences.formatSettings[PNGExportBackend::formatID()][PNGExportBackend::scaleSettingID()] =
        ExportSettingValue::number(0.25);
    return preferences;
}

void BM_SheetOpensToSizeLine(benchmark::State& state) {
    const SceneSnapshot& drawing = sheetBenchDrawing(static_cast<int>(state.range(0)));
    const ExportRuntime runtime = ExportRuntime::live(&sheetBenchExecutor());
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state) {
        ExportSheetModel model(sheetBenchRegistry(), false, sheetBenchPreferences(), locale);
        model.setPreparation(runtime.preparation.prepare({drawing, {}, nullptr}));
        const ExportSheetModel::Validation validation = model.validation();
        if (!validation.isReady() || !validation.estimate()->has_value()) {
            state.SkipWithError("the sheet is not ready");
            break;
        }
        const ExportOutputEstimate estimate = **validation.estimate();
        std::string line = ExportMessages::sizeStatusText(estimate.pixelWidth, estimate.pixelHeight,
                                                          estimate.byteCount, locale);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_SheetOpensToSizeLine)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaddingKeystroke(benchmark::State& state) {
    const SceneSnapshot& drawing = sheetBenchDrawing(static_cast<int>(state.range(0)));
    ExportSheetModel model(sheetBenchRegistry(), false, sheetBenchPreferences(),
                           QLocale(QLocale::English, QLocale::UnitedStates));
    model.setPreparation(ExportPreparation::prepareSource({drawing, {}, &sheetBenchExecutor()}));
    const char* texts[] = {"16", "17"};
    std::size_t keystroke = 0;
    for (auto _ : state) {
        model.setPaddingText(texts[++keystroke % 2]);
        ExportSheetModel::Validation validation = model.validation();
        benchmark::DoNotOptimize(validation);
    }
}
BENCHMARK(BM_PaddingKeystroke)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

} // namespace
