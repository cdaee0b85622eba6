// SVG export of a 5,000-element drawing (60% rectangles of every fill style, 20% arrows, 20% text, from
// the synthetic generator's shapes-and-text style) with and without embedded fonts: the export job's time
// and bytes, against saving the same document in the same run, with the ratio (target: at most 2, fonts
// excluded).
#include "DrawExport/SVG/SVGExportBackend.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "bench/Common/BenchThreads.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace vantiro;

namespace {

// Measures SVG export and ordinary saving on one shared scene, so that their times can be divided
// by each other. The scene is generated, decoded and prepared on first use; the export reads its
// prepared document and the save reads its snapshot. Each benchmark asks for the scene before its
// loop, which keeps that setup out of the times. Two small helpers do one export or one save, and
// both the plain benchmarks and the ratio benchmark call them.
const Log::ScopedSink svgBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

// Both members come from the same loaded scene: the snapshot feeds the save, the prepared document
// feeds the export.
struct SVGBenchScene {
    SceneSnapshot snapshot;
    PreparedExportDocument document;
};

const SVGBenchScene& svgBenchScene() {
    static const SVGBenchScene scene = [] {
        // Set before the scene is prepared, so that its text can find the bundled fonts. The 0
        // keeps a value that is already set.
        setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(),
               VANTIRO_RENDERING_BUNDLE_SOURCE, 0);
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::shapesAndText);
        options.elementCount = 5000;
        auto loaded =
            ExcalidrawCodec().decode(SyntheticDocument::text(options), FixedProviders::deterministic());
        if (!loaded) {
            std::fprintf(stderr, "the benchmark document did not load\n");
            std::abort();
        }
        SceneSnapshot snapshot = loaded->scene.snapshot();
        const PreparedExportSource source = ExportPreparation::prepareSource({snapshot, {}});
        return SVGBenchScene{snapshot, *ExportPreparation::prepareDocument({}, source)};
    }();
    return scene;
}

// Runs the work once and returns wall-clock seconds. Whatever the work returns is dropped, so
// functions that return a byte count can be passed directly.
template <class Work> double svgBenchSeconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The export job as the application runs it, the document already prepared.
std::size_t svgBenchExport(bool embedFonts) {
    const SVGExportBackend backend;
    const std::expected<ExportArtifact, ExportFailure> artifact =
        backend.makeJob(SVGExportBackend::Plan{embedFonts}, svgBenchScene().document).run();
    if (!artifact)
        std::abort();
    benchmark::DoNotOptimize(artifact->data.data());
    return artifact->data.size();
}

// Encodes the unprepared snapshot to a string in memory; no file is written, just as the export
// stops at its bytes.
std::size_t svgBenchSave() {
    const std::expected<std::string, ExcalidrawCodecError> saved =
        BenchThreads::codec().encode(svgBenchScene().snapshot);
    if (!saved)
        std::abort();
    benchmark::DoNotOptimize(saved->data());
    return saved->size();
}

void BM_SVGExport(benchmark::State& state) {
    // The benchmark argument acts as a switch: 0 leaves the fonts out, 1 embeds them.
    const bool embedFonts = state.range(0) != 0;
    svgBenchScene();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = svgBenchExport(embedFonts);
    state.counters["fonts"] = embedFonts;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["elements"] = static_cast<double>(svgBenchScene().document.scene->elements.size());
}
BENCHMARK(BM_SVGExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DocumentSaveForSVG(benchmark::State& state) {
    svgBenchScene();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = svgBenchSave();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DocumentSaveForSVG)->Unit(benchmark::kMillisecond);

// The best of five runs of each, interleaved, in one process.
void BM_SVGExportOverSaveRatio(benchmark::State& state) {
    svgBenchScene();
    double save = 1e9, plain = 1e9, fonts = 1e9;
    for (auto _ : state)
        for (int run = 0; run < 5; ++run) {
            // Save, plain export and export with fonts take turns, so drift in the machine's speed
            // affects the three alike. The minimum drops runs that were disturbed.
            save = std::min(save, svgBenchSeconds(svgBenchSave));
            plain = std::min(plain, svgBenchSeconds([] { svgBenchExport(false); }));
            fonts = std::min(fonts, svgBenchSeconds([] { svgBenchExport(true); }));
        }
    state.counters["save_ms"] = save * 1000;
    state.counters["svg_ms"] = plain * 1000;
    state.counters["svg_fonts_ms"] = fonts * 1000;
    // Export over save, so smaller is better: 30 ms against 20 ms gives 1.5, within the target of
    // 2.
    state.counters["ratio"] = plain / save;
    state.counters["ratio_fonts"] = fonts / save;
}
BENCHMARK(BM_SVGExportOverSaveRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
