// A PNG export refused for its size: a drawing holding one text of one line just under the 8 MiB string
// limit, in a frame 100 units wide, at scale 2. The line reaches millions of units to the right, so the
// pixel plan refuses it (dimensionLimitExceeded). Timed from the loaded scene to the refusal: the source's
// preparation, the document and the plan (refusalMs beside targetMs). The refusal should come before the
// work an export would take, well under a tenth of a second.
#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawExport/Preparation/ExportPreparation.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>

using namespace vantiro;

namespace {

const Log::ScopedSink refusalBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

const bool refusalBenchBundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

std::string oneLongLineDocument() {
    const std::string words = "Sketch the flow, bind arrows to boxes and label every step clearly: cafe 42. ";
    const std::size_t bytes = (std::size_t{8} << 20) - 64;
    std::string line;
    line.reserve(bytes + words.size());
    while (line.size() < bytes)
        line += words;
    line.resize(bytes);
    return R"({"type":"excalidraw","version":2,"source":"bench","elements":[{"type":"text","id":"long",)"
           R"("x":0,"y":0,"width":100,"height":25,"angle":0,"strokeColor":"#1e1e1e",)"
           R"("backgroundColor":"transparent","fillStyle":"solid","strokeWidth":1,"strokeStyle":"solid",)"
           R"("roughness":1,"opacity":100,"seed":1,"version":1,"versionNonce":1,"isDeleted":false,)"
           R"("groupIds":[],"boundElements":null,"index":"a0","text":")" +
           line +
           R"(","fontSize":20,"fontFamily":5,"textAlign":"left","verticalAlign":"top",)"
           R"("baseline":18,"containerId":null,"autoResize":false,"lineHeight":1.25}],)"
           R"("appState":{"viewBackgroundColor":"#ffffff"},"files":{}})";
}

void BM_ExportRefusalLongLine(benchmark::State& state) {
    auto loaded = ExcalidrawCodec().decode(oneLongLineDocument(), FixedProviders::deterministic());
    if (!loaded) {
        state.SkipWithError("the document did not load");
        return;
    }
    const SceneSnapshot snapshot = loaded->scene.snapshot();
    const PNGExportBackend backend;
    ExportSettingDraft draft;
    draft.setValue(ExportSettingDraftValue::number(2), PNGExportBackend::scaleSettingID());
    double best = std::numeric_limits<double>::infinity();
    bool refused = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const PreparedExportSource source = ExportPreparation::prepareSource({snapshot, {}});
        const auto document = ExportPreparation::prepareDocument(ExportCommonOptions{}, source);
        bool thisRefused = false;
        if (document) {
            const auto plan = backend.makePlan(draft, *document);
            thisRefused = !plan && plan.error().kind == ExportFailure::Kind::dimensionLimitExceeded;
        }
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        refused = thisRefused;
    }
    if (!refused)
        state.SkipWithError("the export was not refused for its size");
    state.counters["refusalMs"] = best;
    state.counters["targetMs"] = 100;
}
BENCHMARK(BM_ExportRefusalLongLine)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
