// Our whole load of a document file against Node's JSON.parse of the same bytes alone: the parse a
// browser editor does before anything else, and the one a native load is to beat. Both are timed in their
// own process, best of several runs, on the synthetic and the realistic document. Target: the whole load
// (read, parse, scans, restore, diagnostics, scene) at most 1.0 times Node's parse, and at most 0.8 times
// for the document from older writers. Node comes from scripts/install-deps; without it the comparison says
// so and is skipped. The document from older writers is also loaded with live providers (the
// application's: UUID identifiers, the clock, random seeds), since every element it has without an order
// key or seed draws from them, and Boost.JSON's parse of the bytes is shown beside.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawModel/Values/LiveProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"
#include "bench/Common/BenchThreads.hpp"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

namespace vantiro {

namespace DocumentBenchData {
const std::string& documentBytes();
const std::string& realisticBytes();
const std::string& olderBytes();
} // namespace DocumentBenchData

namespace {

// Reads the file named by its first argument, parses it 20 times and prints the best time in milliseconds.
constexpr const char* nodeParseScript =
    "const text = require('fs').readFileSync(process.argv[1], 'utf8');"
    "let best = Infinity;"
    "for (let i = 0; i < 20; ++i) {"
    "  const start = process.hrtime.bigint();"
    "  const value = JSON.parse(text);"
    "  best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);"
    "  if (typeof value !== 'object') throw new Error('not a document');"
    "}"
    "console.log(best);";

// The best of Node's parses of the file in milliseconds, or nothing when Node is not to be found or fails.
std::optional<double> nodeParseMilliseconds(const std::string& path) {
    std::FILE* found = ::popen("command -v node 2>/dev/null", "r");
    if (found == nullptr)
        return std::nullopt;
    char where[4096] = {};
    const bool haveNode = std::fgets(where, sizeof where, found) != nullptr;
    ::pclose(found);
    if (!haveNode)
        return std::nullopt;
    // The path is our own temporary file's; the script is passed as one quoted argument.
    const std::string command = "node -e \"" + std::string(nodeParseScript) + "\" '" + path + "'";
    std::FILE* node = ::popen(command.c_str(), "r");
    if (node == nullptr)
        return std::nullopt;
    double best = 0;
    const bool read = std::fscanf(node, "%lf", &best) == 1;
    if (::pclose(node) != 0 || !read)
        return std::nullopt;
    return best;
}

// The processor time of the whole process, all its threads together.
double nodeBenchProcessSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string writeBenchFile(const std::string& bytes) {
    const std::string path = "/tmp/vantiro-bench-node-" + std::to_string(::getpid()) + ".json";
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The best of ten warm loads of the file (read, then decoded taking the text over, as opening a document
// does) in milliseconds, with the processor time of that best load on all threads together.
struct BestLoad {
    double wallMs = std::numeric_limits<double>::infinity();
    double cpuMs = 0;
    std::size_t elements = 0;
    std::size_t diagnostics = 0;

    void time(const ExcalidrawCodec& codec, const std::string& path, const ElementProviders& providers) {
        using Clock = std::chrono::steady_clock;
        const auto limit = static_cast<std::uint64_t>(codec.limits.maximumDocumentBytes());
        const double cpuStart = nodeBenchProcessSeconds();
        const Clock::time_point start = Clock::now();
        std::string read =
            DocumentFileReader::read(path, limit, &BenchThreads::executor()).value_or(std::string());
        auto loaded = codec.decodeTakingBytes(std::move(read), providers);
        const Clock::time_point end = Clock::now();
        const double cpu = nodeBenchProcessSeconds() - cpuStart;
        benchmark::DoNotOptimize(loaded);
        const double wall = std::chrono::duration<double, std::milli>(end - start).count();
        if (wall < wallMs) {
            wallMs = wall;
            cpuMs = cpu * 1e3;
        }
        if (loaded) {
            elements = loaded->scene.snapshot().elements.size();
            diagnostics = loaded->diagnostics.size();
        }
    }
};

void loadAgainstNodeParse(benchmark::State& state, const std::string& bytes) {
    const std::string path = writeBenchFile(bytes);
    const ExcalidrawCodec codec = BenchThreads::codec();
    BestLoad best;
    for (auto _ : state)
        for (int run = 0; run < 10; ++run)
            best.time(codec, path, FixedProviders::deterministic());
    const std::optional<double> node = nodeParseMilliseconds(path);
    std::remove(path.c_str());
    state.counters["loadMs"] = best.wallMs;
    // The elements are read on several threads: what the best load cost on all of them together.
    state.counters["loadCpuMs"] = best.cpuMs;
    state.counters["fileMB"] = static_cast<double>(bytes.size()) / 1e6;
    if (!node) {
        state.SkipWithError(
            "Node.js (node) not found or failed: the comparison with its JSON.parse is skipped "
            "(scripts/install-deps installs it)");
        return;
    }
    state.counters["nodeParseMs"] = *node;
    state.counters["loadOverNodeParse"] = best.wallMs / *node;
}

void LoadOverNodeParse(benchmark::State& state) {
    loadAgainstNodeParse(state, DocumentBenchData::documentBytes());
}
BENCHMARK(LoadOverNodeParse)->Iterations(1)->Unit(benchmark::kMillisecond);

void LoadOverNodeParseRealistic(benchmark::State& state) {
    loadAgainstNodeParse(state, DocumentBenchData::realisticBytes());
}
BENCHMARK(LoadOverNodeParseRealistic)->Iterations(1)->Unit(benchmark::kMillisecond);

// The document from older writers, loaded warm in this one process with fixed and with live providers in
// turn, beside Boost.JSON's best parse of the same bytes and Node's. Target: the load with live providers
// (the application's) at most 0.8 times Node's parse (liveOverNodeParse beside liveOverNodeTarget).
void LoadOverNodeParseOlder(benchmark::State& state) {
    const std::string& bytes = DocumentBenchData::olderBytes();
    const std::string path = writeBenchFile(bytes);
    const ExcalidrawCodec codec = BenchThreads::codec();
    const ElementProviders live = LiveProviders::all();
    BestLoad fixed, withLive;
    double boostMs = std::numeric_limits<double>::infinity();
    for (auto _ : state)
        for (int run = 0; run < 10; ++run) {
            fixed.time(codec, path, FixedProviders::deterministic());
            withLive.time(codec, path, live);
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(boost::json::parse(bytes));
            boostMs = std::min(
                boostMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    const std::optional<double> node = nodeParseMilliseconds(path);
    std::remove(path.c_str());
    state.counters["fileMB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["elements"] = static_cast<double>(fixed.elements);
    state.counters["diagnostics"] = static_cast<double>(fixed.diagnostics);
    state.counters["loadMs"] = fixed.wallMs;
    state.counters["loadCpuMs"] = fixed.cpuMs;
    state.counters["liveLoadMs"] = withLive.wallMs;
    state.counters["liveLoadCpuMs"] = withLive.cpuMs;
    state.counters["boostParseMs"] = boostMs;
    if (!node) {
        state.SkipWithError(
            "Node.js (node) not found or failed: the comparison with its JSON.parse is skipped "
            "(scripts/install-deps installs it)");
        return;
    }
    state.counters["nodeParseMs"] = *node;
    state.counters["loadOverNodeParse"] = fixed.wallMs / *node;
    state.counters["liveOverNodeParse"] = withLive.wallMs / *node;
    state.counters["liveOverNodeTarget"] = 0.8;
}
BENCHMARK(LoadOverNodeParseOlder)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
