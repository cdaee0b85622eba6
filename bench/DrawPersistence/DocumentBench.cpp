// Loading and saving a document at the restore limits (10,000 elements: shapes, text, arrows and ink),
// beside Boost.JSON's own parse of the same bytes as the reference. Targets: a load costs at most 1.5
// times that parse, a save no more than a load, and a loaded document keeps its resident memory under
// 3 times its file size. The same on a realistic document of about 10 MB (keys in the writer's order,
// fields missing, 2.7 diagnostics an element), whose time is compared with Node's parse in
// NodeParseBench. Also: how fast oversized and overdeep input is turned away.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"

#include "bench/Common/BenchThreads.hpp"
#include "bench/Common/BoostParseReference.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace vantiro {

namespace {

// Every load logs its outcome; keep standard error out of the timings.
const Log::ScopedSink quiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

} // namespace

namespace DocumentBenchData {

// The document as this system writes it: generated text loaded once (which gives every element its
// order key) and saved.
const std::string& documentBytes() {
    static const std::string bytes = [] {
        // 10,000 elements, a quarter each of rectangles, text, arrows and ink strokes.
        const std::string generated =
            SyntheticDocument::text(SyntheticDocument::Options::of(SyntheticDocument::Style::quarters));
        const ExcalidrawCodec codec = BenchThreads::codec();
        const auto loaded = codec.decode(generated, FixedProviders::deterministic());
        if (!loaded) {
            std::fprintf(stderr, "the synthetic document did not load (%d)\n",
                         static_cast<int>(loaded.error().kind()));
            if (const auto& violation = loaded.error().violation())
                std::fprintf(stderr, "limit %d observed %lld\n", static_cast<int>(violation->kind),
                             static_cast<long long>(violation->observed));
            std::abort();
        }
        return *codec.encode(loaded->scene.snapshot());
    }();
    return bytes;
}

// A document shaped like real ones (keys in the writer's order, fields of older writers missing, every
// kind of element), as its writer stored it: about 10 MB, 7,800 elements and 21,700 diagnostics.
const std::string& realisticBytes() {
    static const std::string bytes = [] {
        SyntheticDocument::Options options =
            SyntheticDocument::Options::of(SyntheticDocument::Style::realistic);
        options.minimumBytes = 9'500'000;
        return SyntheticDocument::text(options);
    }();
    return bytes;
}

// A document from older writers (SyntheticDocument::Style::older): 8,096 elements, none with an order key,
// about 9.8 MB and 2.7 defaulted fields an element, timed against Node's parse in LoadOverNodeParseOlder.
const std::string& olderBytes() {
    static const std::string bytes = [] {
        SyntheticDocument::Options options = SyntheticDocument::Options::of(SyntheticDocument::Style::older);
        options.elementCount = 8'096;
        return SyntheticDocument::text(options);
    }();
    return bytes;
}

} // namespace DocumentBenchData

namespace {

using DocumentBenchData::documentBytes;
using DocumentBenchData::olderBytes;
using DocumentBenchData::realisticBytes;

const SceneSnapshot& loadedSnapshot() {
    static const SceneSnapshot snapshot =
        BenchThreads::codec().decode(documentBytes(), FixedProviders::deterministic())->scene.snapshot();
    return snapshot;
}

const SceneSnapshot& loadedRealisticSnapshot() {
    static const SceneSnapshot snapshot =
        BenchThreads::codec().decode(realisticBytes(), FixedProviders::deterministic())->scene.snapshot();
    return snapshot;
}

const SceneSnapshot& loadedOlderSnapshot() {
    static const SceneSnapshot snapshot =
        BenchThreads::codec().decode(olderBytes(), FixedProviders::deterministic())->scene.snapshot();
    return snapshot;
}

// Kilobytes from a line of /proc/self/status ("VmRSS:", "VmHWM:").
std::int64_t statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size()));
    return 0;
}

// Set to a document's path, this program only reads and loads that document once and prints its resident
// set before the read, after the load (with the result kept and the bytes let go) and at the peak, in
// kilobytes.
constexpr const char* memoryProbeVariable = "VANTIRO_BENCH_MEMORY_PROBE";

const bool memoryProbe = [] {
    const char* path = std::getenv(memoryProbeVariable);
    if (path == nullptr)
        return false;
    const ElementProviders providers = FixedProviders::deterministic();
    const ExcalidrawCodec codec = BenchThreads::codec();
    const std::int64_t before = statusKilobytes("VmRSS:");
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) { // resets the peak
        std::fputs("5", clear);
        std::fclose(clear);
    }
    // The file is read inside the measurement and its text let go once parsed, as opening a document does.
    std::string bytes =
        DocumentFileReader::read(path, static_cast<std::uint64_t>(codec.limits.maximumDocumentBytes()),
                                 &BenchThreads::executor())
            .value_or(std::string());
    const auto loaded = codec.decodeTakingBytes(std::move(bytes), providers);
    const std::int64_t after = statusKilobytes("VmRSS:");
    const std::int64_t peak = statusKilobytes("VmHWM:");
    std::printf("%lld %lld %lld\n", static_cast<long long>(before),
                static_cast<long long>(loaded ? after : 0), static_cast<long long>(peak));
    std::fflush(stdout);
    std::_Exit(0);
}();

void BoostJSONParse(benchmark::State& state) {
    BenchReference::boostParse(state, documentBytes());
}
BENCHMARK(BoostJSONParse)->Unit(benchmark::kMillisecond);

void DocumentLoad(benchmark::State& state) {
    const std::string& bytes = documentBytes();
    const ExcalidrawCodec codec = BenchThreads::codec();
    for (auto _ : state) {
        auto loaded = codec.decode(bytes, FixedProviders::deterministic());
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(DocumentLoad)->Unit(benchmark::kMillisecond);

void DocumentSave(benchmark::State& state) {
    const SceneSnapshot& snapshot = loadedSnapshot();
    const ExcalidrawCodec codec = BenchThreads::codec();
    for (auto _ : state) {
        auto saved = codec.encode(snapshot);
        benchmark::DoNotOptimize(saved);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentBytes().size()));
}
BENCHMARK(DocumentSave)->Unit(benchmark::kMillisecond);

void RealisticLoad(benchmark::State& state) {
    const std::string& bytes = realisticBytes();
    const ExcalidrawCodec codec = BenchThreads::codec();
    for (auto _ : state) {
        auto loaded = codec.decode(bytes, FixedProviders::deterministic());
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(RealisticLoad)->Unit(benchmark::kMillisecond);

void RealisticSave(benchmark::State& state) {
    const SceneSnapshot& snapshot = loadedRealisticSnapshot();
    const ExcalidrawCodec codec = BenchThreads::codec();
    for (auto _ : state) {
        auto saved = codec.encode(snapshot);
        benchmark::DoNotOptimize(saved);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * realisticBytes().size()));
}
BENCHMARK(RealisticSave)->Unit(benchmark::kMillisecond);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The processor time of the whole process, all its threads together.
double documentBenchProcessSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The targets as ratios measured in one run: load / Boost.JSON parse, save / load, and the resident
// memory a loaded document adds (retained, and at the peak of the load) over its file size. The three
// are timed in turn, round after round, so that a slow spell of the machine touches all of them alike;
// the medians are compared, and the best load over the best parse is shown beside them. A load reads its
// elements on several threads, and a save of a large document writes its elements on several threads, so
// the times are wall times; the processor time each takes on all threads together is shown beside them
// (loadCpuMs, saveCpuMs).
void targetRatiosOf(benchmark::State& state, const std::string& bytes, const SceneSnapshot& snapshot) {
    const ExcalidrawCodec codec = BenchThreads::codec();
    double boost = 0, load = 0, save = 0, loadCpu = 0, saveCpu = 0;
    for (auto _ : state) {
        std::vector<double> boosts, loads, saves, loadCpus, saveCpus;
        const auto timed = [](auto run, std::vector<double>* cpu = nullptr) {
            using Clock = std::chrono::steady_clock;
            const double cpuStart = documentBenchProcessSeconds();
            const Clock::time_point start = Clock::now();
            run();
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            if (cpu != nullptr)
                cpu->push_back(documentBenchProcessSeconds() - cpuStart);
            return wall;
        };
        for (int round = 0; round < 9; ++round) {
            boosts.push_back(timed([&] { benchmark::DoNotOptimize(boost::json::parse(bytes)); }));
            loads.push_back(
                timed([&] { benchmark::DoNotOptimize(codec.decode(bytes, FixedProviders::deterministic())); },
                      &loadCpus));
            saves.push_back(timed([&] { benchmark::DoNotOptimize(codec.encode(snapshot)); }, &saveCpus));
        }
        boost = median(boosts);
        load = median(loads);
        save = median(saves);
        loadCpu = median(loadCpus);
        saveCpu = median(saveCpus);
        state.counters["loadOverBoostBest"] =
            *std::min_element(loads.begin(), loads.end()) / *std::min_element(boosts.begin(), boosts.end());
    }
    state.counters["boostMs"] = boost * 1e3;
    state.counters["loadMs"] = load * 1e3;
    state.counters["loadCpuMs"] = loadCpu * 1e3;
    state.counters["saveMs"] = save * 1e3;
    state.counters["saveCpuMs"] = saveCpu * 1e3;
    state.counters["loadOverBoost"] = load / boost;
    state.counters["saveOverLoad"] = save / load;

    // Resident memory is measured in a fresh process, where no earlier load has left freed pages behind.
    const std::string path = "/tmp/vantiro-bench-document-" + std::to_string(::getpid()) + ".json";
    {
        std::ofstream file(path, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command =
        std::string(memoryProbeVariable) + "=" + path + " /proc/" + std::to_string(::getpid()) + "/exe";
    long long baselineKB = 0, retainedKB = 0, peakKB = 0;
    if (std::FILE* probe = ::popen(command.c_str(), "r")) {
        if (std::fscanf(probe, "%lld %lld %lld", &baselineKB, &retainedKB, &peakKB) != 3)
            baselineKB = retainedKB = peakKB = 0;
        ::pclose(probe);
    }
    std::remove(path.c_str());
    const double file = static_cast<double>(bytes.size());
    state.counters["fileMB"] = file / 1e6;
    state.counters["retainedOverFile"] = static_cast<double>(retainedKB - baselineKB) * 1024.0 / file;
    state.counters["peakOverFile"] = static_cast<double>(peakKB - baselineKB) * 1024.0 / file;
}

void TargetRatios(benchmark::State& state) {
    targetRatiosOf(state, documentBytes(), loadedSnapshot());
}
BENCHMARK(TargetRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same on the realistic document, whose targets are stated against Node's parse
// (LoadOverNodeParseRealistic): peak memory under 3 times the file size, retained under 2 times.
void TargetRatiosRealistic(benchmark::State& state) {
    targetRatiosOf(state, realisticBytes(), loadedRealisticSnapshot());
}
BENCHMARK(TargetRatiosRealistic)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same on the document from older writers, whose load time is compared with Node's parse in
// LoadOverNodeParseOlder. Target: the resident memory at the peak of the load, and kept after it, at most
// 2.5 times the file size (peakOverFile, retainedOverFile beside overFileTarget).
void TargetRatiosOlder(benchmark::State& state) {
    targetRatiosOf(state, olderBytes(), loadedOlderSnapshot());
    state.counters["overFileTarget"] = 2.5;
}
BENCHMARK(TargetRatiosOlder)->Iterations(1)->Unit(benchmark::kMillisecond);

void RejectOversize(benchmark::State& state) {
    const std::string bytes(16 * 1024 * 1024 + 1, ' ');
    const ExcalidrawCodec codec = BenchThreads::codec();
    for (auto _ : state) {
        auto refused = codec.decode(bytes, FixedProviders::deterministic());
        benchmark::DoNotOptimize(refused);
    }
}
BENCHMARK(RejectOversize)->Unit(benchmark::kMicrosecond);

void RejectDepth65(benchmark::State& state) {
    // 65 nested arrays inside the document object; everything else about it is well formed.
    const std::string bytes =
        R"({"type":"excalidraw","elements":[],"deep":)" + std::string(64, '[') + std::string(64, ']') + "}";
    const ExcalidrawCodec codec = BenchThreads::codec();
    for (auto _ : state) {
        auto refused = codec.decode(bytes, FixedProviders::deterministic());
        benchmark::DoNotOptimize(refused);
    }
}
BENCHMARK(RejectDepth65)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace vantiro
