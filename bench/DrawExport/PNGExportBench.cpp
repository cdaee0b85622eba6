// PNG export of a 2,000 × 1,000 drawing with 5,000 shapes at scale 2 (a 4,000 × 2,000 bitmap): the whole
// job on one thread and on every core, with the peak memory it adds, the ratio of the two, and the
// encoder's time per megapixel at zlib levels 1, 3 and 6 (the export uses 1). Then a large drawing as users
// make them: 311 elements of the realistic synthetic document at the scale that gives about 6,689 × 9,407
// pixels, on one thread and on every core.
#include "DrawExport/Files/AtomicExportWriter.hpp"
#include "DrawExport/PNG/DeflatePNGDataSink.hpp"
#include "DrawExport/PNG/PNGExportBackend.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include <unistd.h>

using namespace vantiro;

namespace {

// Times PNG exports at three depths: drawing and encoding a prepared document, the whole path from
// document text to a file on disk, and the encoder alone over bands drawn beforehand. The two
// prepared documents are built on first use and then shared by the benchmarks, so a benchmark asks
// for its document before it starts measuring. A thread count of 1 means no executor at all, while
// 0 is passed to the executor and reported as the number of available cores. The ratio benchmarks
// keep the best time of each variant and publish their results as counters.
const Log::ScopedSink pngBenchQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

// The large drawing's text needs the bundled fonts.
const bool pngBenchBundleFromSource = [] {
    // The last argument, 0, leaves a value already in the environment alone, so another bundle can
    // be chosen from outside. This runs while the file's globals are initialised, before any
    // benchmark asks for a font.
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    // The value itself carries nothing; it gives the constant an initialiser, which is what makes
    // the call above run at start-up.
    return true;
}();

// Rectangles, ellipses and diamonds of every fill style, 10 to 150 units a side, all over the drawing.
std::string pngBenchDocument() {
    // A fixed seed repeats the same sequence in each run, so timings from different runs concern
    // the same drawing.
    std::mt19937 random(24);
    const char* types[] = {"rectangle", "ellipse", "diamond"};
    const char* fills[] = {"solid", "hachure", "cross-hatch", "zigzag"};
    const char* colours[] = {"#ffc9c9", "#a5d8ff", "#b2f2bb", "#ffec99", "transparent"};
    std::string text = R"({"type":"excalidraw","version":2,"source":"bench","elements":[)";
    for (int i = 0; i < 5000; ++i) {
        // The remainder is 0 to 139, which gives whole sides from 10 to 149.
        const double width = 10 + random() % 140, height = 10 + random() % 140;
        // The fraction is at least 0 and below 1, and the width is taken off first, so a shape
        // never crosses the right edge: at width 100, x stays below 1900 and the far side below
        // 2000. The next line does the same for the height.
        const double x = static_cast<double>(random() % 1000000) / 1000000 * (2000 - width);
        const double y = static_cast<double>(random() % 1000000) / 1000000 * (1000 - height);
        // The comma goes before each element but the first, which keeps the JSON array valid. The
        // types take turns by index, while colours and fills are drawn at random.
        text += std::string(i == 0 ? "" : ",") + R"({"type":")" + types[i % 3] + R"(","id":"e)" +
                std::to_string(i) + R"(","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
                R"(,"width":)" + std::to_string(width) + R"(,"height":)" + std::to_string(height) +
                R"(,"angle":0,"strokeColor":"#1e1e1e","backgroundColor":")" + colours[random() % 5] +
                R"(","fillStyle":")" + fills[random() % 4] +
                R"(","strokeWidth":2,"strokeStyle":"solid","roughness":0,"opacity":100,"seed":1,"version":1,)"
                R"("versionNonce":1,"isDeleted":false,"groupIds":[],"boundElements":null,"updated":1,)"
                R"("link":null,"locked":false})";
    }
    return text + R"(],"appState":{"viewBackgroundColor":"#ffffff"},"files":{}})";
}

// The static local is filled by the first call and returned by reference afterwards, so decoding
// and preparation happen once per process. That first call is slow and must stay outside timed
// code.
const PreparedExportDocument& pngBenchPrepared() {
    static const PreparedExportDocument prepared = [] {
        auto loaded = ExcalidrawCodec().decode(pngBenchDocument(), FixedProviders::deterministic());
        // A document that fails to load leaves nothing to measure, so the process stops here
        // instead of reporting numbers for it.
        if (!loaded) {
            std::fprintf(stderr, "the benchmark document did not load\n");
            std::abort();
        }
        const PreparedExportSource source = ExportPreparation::prepareSource({loaded->scene.snapshot(), {}});
        return *ExportPreparation::prepareDocument(
            {ExportContentScope::entireDrawing, 0, ExportBackgroundMode::document}, source);
    }();
    return prepared;
}

// This is the highest resident size the process has reached, counted in KiB on Linux. It never
// falls, so a difference between two readings shows how far the peak rose, not how much memory is
// held now.
long pngBenchPeakKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// User and system time are summed over the threads of the process, so parallel work can add more
// seconds here than the wall clock shows.
double pngBenchProcessSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The realistic document's first 311 elements, exported at the scale that gives the bitmap about
// 6,689 × 9,407 pixels (63 megapixels, nearly the 256 MiB limit).
const PreparedExportDocument& pngBenchLargePrepared() {
    static const PreparedExportDocument prepared = [] {
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::realistic);
        // This count must match the one in pngBenchLargeText, because the whole-export benchmark
        // takes its scale from this document and applies it to that text.
        options.elementCount = 311;
        auto loaded =
            ExcalidrawCodec().decode(SyntheticDocument::text(options), FixedProviders::deterministic());
        if (!loaded) {
            std::fprintf(stderr, "the large benchmark document did not load\n");
            std::abort();
        }
        const PreparedExportSource source = ExportPreparation::prepareSource({loaded->scene.snapshot(), {}});
        return *ExportPreparation::prepareDocument(
            {ExportContentScope::entireDrawing, 0, ExportBackgroundMode::document}, source);
    }();
    return prepared;
}

// Scaling both sides by s multiplies the area by s squared, hence the square root of wanted pixels
// over scene area. Bounds of 668.9 × 940.7 would give 10. Only the area is fixed this way; the
// proportions of the bitmap follow the drawing's own bounds.
double pngBenchLargeScale() {
    const Rect& bounds = pngBenchLargePrepared().exportBounds;
    return std::sqrt(6689.0 * 9407.0 / (bounds.width().value() * bounds.height().value()));
}

// Returns the seconds spent in makeArtifact alone. The default document is evaluated as an
// argument, before the clock starts, and so are the executor, the settings and the plan. The two
// pointers are optional outputs, filled when they are not null.
double pngBenchExportSeconds(int threads, const PreparedExportDocument& prepared = pngBenchPrepared(),
                             double scale = 2, std::int64_t* pixels = nullptr, std::size_t* bytes = nullptr) {
    Executor executor(threads);
    PNGExportBackend backend;
    // The encoder keeps a plain pointer, so the executor is declared before the backend and
    // outlives it. A null pointer selects the one-thread path even though an executor object
    // exists.
    backend.encoder.executor = threads == 1 ? nullptr : &executor;
    ExportSettingDraft draft;
    draft.setValue(ExportSettingDraftValue::number(scale), PNGExportBackend::scaleSettingID());
    const PNGExportBackend::Plan plan = *backend.makePlan(draft, prepared);
    const auto start = std::chrono::steady_clock::now();
    const auto artifact = backend.makeArtifact(prepared, plan);
    const auto stop = std::chrono::steady_clock::now();
    if (!artifact)
        std::abort();
    if (pixels != nullptr)
        *pixels = artifact->report.pixelWidth * artifact->report.pixelHeight;
    if (bytes != nullptr)
        *bytes = artifact->data.size();
    // Marks the encoded bytes as used, so the optimiser can't treat the export's result as dead.
    benchmark::DoNotOptimize(artifact->data.data());
    return std::chrono::duration<double>(stop - start).count();
}

void BM_PNGExport(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    // Building the document here keeps its decoding out of the memory and processor readings taken
    // next.
    pngBenchPrepared();
    const long before = pngBenchPeakKiB();
    const double cpuBefore = pngBenchProcessSeconds();
    // The loop reports the seconds measured inside the helper, which is why the registration asks
    // for manual time; setting up the executor and plan is left out.
    for (auto _ : state)
        state.SetIterationTime(pngBenchExportSeconds(threads));
    // Every thread's time: what drawing in bands costs over drawing once.
    state.counters["process_cpu_s"] =
        (pngBenchProcessSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    // An argument of 0 would say little in the report, so the number of available cores is shown
    // in its place.
    state.counters["threads"] = threads > 0 ? threads : static_cast<double>(Executor::availableCores());
    state.counters["peak_growth_MiB"] = static_cast<double>(pngBenchPeakKiB() - before) / 1024;
    state.counters["elements"] = static_cast<double>(pngBenchPrepared().scene->elements.size());
}
// One thread first, so that the all-cores run's peak shows only what it adds.
BENCHMARK(BM_PNGExport)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// One-thread and all-core exports alternate, so a slow spell of the machine tends to touch both.
// Each keeps its fastest of three, starting from 1e9 seconds so that the first real time replaces
// it.
void BM_PNGExportParallelRatio(benchmark::State& state) {
    double one = 1e9, all = 1e9;
    for (auto _ : state)
        for (int run = 0; run < 3; ++run) {
            one = std::min(one, pngBenchExportSeconds(1));
            all = std::min(all, pngBenchExportSeconds(0));
        }
    state.counters["one_thread_ms"] = one * 1000;
    state.counters["all_cores_ms"] = all * 1000;
    // Above 1 means the cores help: 800 ms against 200 ms gives 4.
    state.counters["ratio"] = one / all;
}
// One iteration is enough because the body repeats the pairs itself. The time column covers all
// six exports together; the counters hold the results.
BENCHMARK(BM_PNGExportParallelRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// The large drawing, on one thread and on every core: target under 0.6 s on 8 cores and at least 4× the
// one-thread time.
void BM_PNGExportLargeDrawing(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const PreparedExportDocument& prepared = pngBenchLargePrepared();
    // Each export overwrites these two, so the counters after the loop describe the last one.
    std::int64_t pixels = 0;
    std::size_t bytes = 0;
    for (auto _ : state)
        state.SetIterationTime(
            pngBenchExportSeconds(threads, prepared, pngBenchLargeScale(), &pixels, &bytes));
    state.counters["threads"] = threads > 0 ? threads : static_cast<double>(Executor::availableCores());
    state.counters["megapixels"] = static_cast<double>(pixels) / 1e6;
    state.counters["file_MiB"] = static_cast<double>(bytes) / (1024 * 1024);
    state.counters["elements"] = static_cast<double>(prepared.scene->elements.size());
    // A constant printed beside the measured time for comparison; missing it fails nothing.
    state.counters["target_ms_8_cores"] = 600;
}
BENCHMARK(BM_PNGExportLargeDrawing)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

void BM_PNGExportLargeDrawingParallelRatio(benchmark::State& state) {
    double one = 1e9, all = 1e9;
    const PreparedExportDocument& prepared = pngBenchLargePrepared();
    for (auto _ : state)
        for (int run = 0; run < 3; ++run) {
            // The scale is worked out as an argument, before the helper starts its clock, so it
            // adds nothing to either time.
            one = std::min(one, pngBenchExportSeconds(1, prepared, pngBenchLargeScale()));
            all = std::min(all, pngBenchExportSeconds(0, prepared, pngBenchLargeScale()));
        }
    state.counters["one_thread_ms"] = one * 1000;
    state.counters["all_cores_ms"] = all * 1000;
    state.counters["ratio"] = one / all;
    state.counters["target_ratio"] = 4;
}
BENCHMARK(BM_PNGExportLargeDrawingParallelRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole export of the large drawing as the command line and the application run it: the document's
// text loaded, the drawing prepared, the PNG made and written to a file beside the benchmark's temporary
// folder through the atomic writer (flushed and renamed), on one thread and on every core. Once with each
// band's bytes handed to the temporary file as they are ready (streamed), once with the whole file written
// after the last band (whole). Target: all cores at least 4 times faster than one (8 cores), same bytes.
const std::string& pngBenchLargeText() {
    // Kept after the first call, so repeated exports load the same text without generating it
    // again inside the timed part.
    static const std::string text = [] {
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::realistic);
        options.elementCount = 311;
        return SyntheticDocument::text(options);
    }();
    return text;
}

// One run's time together with the finished file's content, read back from disk so that runs can
// be compared byte for byte.
struct WholeExport {
    double seconds = 0;
    std::string bytes;
};

// Runs one export from text to file and returns its time and bytes. The process number in the name
// keeps two benchmark processes from writing to the same path; within a process the path is
// reused, so each run removes its file at the end.
WholeExport pngBenchWholeExport(int threads, bool streamed) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vantiro-bench-export-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    Executor executor(threads);
    // The same pointer goes to the codec, the preparation and the encoder, so one thread means one
    // thread for each of these steps.
    Executor* const on = threads == 1 ? nullptr : &executor;
    const auto start = std::chrono::steady_clock::now();
    ExcalidrawCodec codec;
    codec.executor = on;
    auto loaded = codec.decode(pngBenchLargeText(), FixedProviders::deterministic());
    if (!loaded)
        std::abort();
    const PreparedExportSource source = ExportPreparation::prepareSource({loaded->scene.snapshot(), {}, on});
    const PreparedExportDocument prepared = *ExportPreparation::prepareDocument(
        {ExportContentScope::entireDrawing, 0, ExportBackgroundMode::document}, source);
    PNGExportBackend backend;
    backend.encoder.executor = on;
    ExportSettingDraft draft;
    // The scale comes from the shared prepared document, which the caller builds beforehand;
    // otherwise the first run would also time that preparation.
    draft.setValue(ExportSettingDraftValue::number(pngBenchLargeScale()), PNGExportBackend::scaleSettingID());
    const ExportJob job = backend.makeJob(*backend.makePlan(draft, prepared), prepared);
    const ExportFileSystem live = ExportFileSystem::live();
    if (streamed) {
        const std::unique_ptr<ExportFileStream> file = live.openAtomically(path);
        // Each piece is appended as the job delivers it. The commit is tried only when the job
        // succeeded, because the right side of the or is skipped after a failure.
        if (!job.streamingWork([&file](std::string_view bytes) { return file->append(bytes); }) ||
            !file->commit())
            std::abort();
    } else {
        // Here the complete file is held in memory before any of it is written, which is the
        // difference the streamed variant is measured against.
        const auto artifact = job.run();
        if (!artifact || !AtomicExportWriter{live}.write(artifact->data, path))
            std::abort();
    }
    // The clock stops before the file is read back, so checking the bytes costs the measurement
    // nothing.
    WholeExport result{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), {}};
    std::ifstream written(path, std::ios::binary);
    result.bytes.assign(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return result;
}

void BM_PNGExportWholeParallelRatio(benchmark::State& state) {
    pngBenchLargePrepared();
    // The flags serve as indices, false as 0 and true as 1, so best[1][0] is the streamed export
    // on one thread.
    double best[2][2] = {{1e9, 1e9}, {1e9, 1e9}}; // [streamed][all cores]
    std::string reference;
    bool same = true;
    for (auto _ : state)
        for (int run = 0; run < 3; ++run)
            for (const bool streamed : {false, true})
                for (const bool allCores : {false, true}) {
                    WholeExport done = pngBenchWholeExport(allCores ? 0 : 1, streamed);
                    best[streamed][allCores] = std::min(best[streamed][allCores], done.seconds);
                    // The first of the twelve files becomes the reference and the other eleven are
                    // compared with it, across both thread counts and both ways of writing. Moving
                    // the bytes is fine because the time was read just above.
                    if (reference.empty())
                        reference = std::move(done.bytes);
                    else
                        same = same && done.bytes == reference;
                }
    // Differing files turn the result into an error, since a speed-up means little if the output
    // changes.
    if (!same)
        state.SkipWithError("the files differ between runs");
    state.counters["whole_one_thread_ms"] = best[0][0] * 1000;
    state.counters["whole_all_cores_ms"] = best[0][1] * 1000;
    state.counters["whole_ratio"] = best[0][0] / best[0][1];
    state.counters["streamed_one_thread_ms"] = best[1][0] * 1000;
    state.counters["streamed_all_cores_ms"] = best[1][1] * 1000;
    state.counters["streamed_ratio"] = best[1][0] / best[1][1];
    state.counters["target_ratio"] = 4;
    state.counters["file_MiB"] = static_cast<double>(reference.size()) / (1024 * 1024);
    state.counters["cores"] = Executor::availableCores();
}
BENCHMARK(BM_PNGExportWholeParallelRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// Encoding alone, on one thread: the 4,000 × 2,000 bitmap of the drawing, already drawn, each band filtered
// and deflated, then written.
void BM_PNGEncodePerMegapixel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const PreparedExportDocument& prepared = pngBenchPrepared();
    // The 2 here must agree with the 2s in the transform below, or the drawing would not fit the
    // bitmap planned for it.
    const PNGPixelPlan plan = *PNGPixelPlan::make(prepared.exportBounds, 2);
    PNGImageEncoder encoder = PNGImageEncoder::live();
    std::vector<PNGBandImage> bands;
    // All bands are drawn and kept before the timed loop, so the loop measures encoding without
    // any rendering.
    for (const PNGBand& band : encoder.bands(plan)) {
        PNGBandCanvas canvas = *encoder.makeContext(plan, band);
        canvas.context.paint(1, 1, 1, 1);
        // Subtracting the band's top moves that row of the full bitmap to row 0 of the band's own
        // canvas. With a zero offset and a top of 500, scene y 300 becomes 600 in the bitmap and
        // 100 in the band.
        const AffineTransform2D shifted =
            *AffineTransform2D::make(2, 0, 0, 2, plan.sceneToOutput.tx.value(),
                                     plan.sceneToOutput.ty.value() - static_cast<double>(band.top));
        CairoRenderer::render(*prepared.scene, canvas.context.raw(), shifted,
                              RenderCanvasBackgroundPolicy::opaque(prepared.canvasColor));
        bands.push_back(*encoder.makeImage(canvas));
    }
    std::size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Each iteration needs a new sink because finish ends the file; creating it counts towards
        // the time.
        std::unique_ptr<PNGDataSink> sink = detail::makeDeflatePNGDataSink(plan, level);
        // Bands are encoded and written one after another in the order the encoder listed them,
        // top of the file first.
        for (const PNGBandImage& band : bands)
            sink->write(*sink->encode(band));
        bytes = sink->finish()->size();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double megapixels = static_cast<double>(plan.pixelWidth * plan.pixelHeight) / 1e6;
    state.counters["level"] = level;
    // Total seconds become milliseconds per iteration and then per megapixel: 0.8 s over 10
    // iterations is 80 ms, and over 8 megapixels that is 10.
    state.counters["ms_per_megapixel"] =
        seconds * 1000 / static_cast<double>(state.iterations()) / megapixels;
    state.counters["file_KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_PNGEncodePerMegapixel)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
