// The export sheet on synthetic drawings (a quarter each of rectangles, text, arrows and ink strokes):
// opening it until the size line is known (the preparation on every core, the model, its validation and
// the line), and one keystroke in the padding field (the text stored and the sheet validated again), which
// must cost the same at 1,000 and 10,000 elements.
#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "Vantiro/Export/ExportMessages.hpp"
#include "Vantiro/Export/ExportRuntime.hpp"
#include "Vantiro/Export/ExportSheetModel.hpp"
#include "bench/Vantiro/VantiroBenchSupport.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vantiro;

namespace {

const Log::ScopedSink sheetBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

ExportPreferences sheetBenchPreferences() {
    ExportPreferences preferences = ExportPreferences::defaults(VantiroBench::registry());
    preferences.lastFormat = PNGExportBackend::formatID();
    // Small enough for any drawing to stay within the bitmap limits, so the line always shows a size.
    preferences.formatSettings[PNGExportBackend::formatID()][PNGExportBackend::scaleSettingID()] =
        ExportSettingValue::number(0.25);
    return preferences;
}

void BM_SheetOpensToSizeLine(benchmark::State& state) {
    const SceneSnapshot& drawing = VantiroBench::drawing(static_cast<int>(state.range(0)));
    const ExportRuntime runtime = ExportRuntime::live(&VantiroBench::executor());
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state) {
        ExportSheetModel model(VantiroBench::registry(), false, sheetBenchPreferences(), locale);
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
    const SceneSnapshot& drawing = VantiroBench::drawing(static_cast<int>(state.range(0)));
    ExportSheetModel model(VantiroBench::registry(), false, sheetBenchPreferences(),
                           QLocale(QLocale::English, QLocale::UnitedStates));
    model.setPreparation(ExportPreparation::prepareSource({drawing, {}, &VantiroBench::executor()}));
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
