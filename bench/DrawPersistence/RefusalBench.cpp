// Opening a document of 50,000 elements, five times the element limit, as the application opens a file
// (read, then decoded taking the text over): 12 MB of plain rectangles and a realistic document of every
// kind. Both are refused for their count; the time to the refusal (refuseMs, best of five) beside the
// target of 300 ms, and the resident memory the refusal leaves behind (keptMiB, target: nothing). Beside
// them, the whole one-thread read of the same text, which builds every entry's tree before it counts
// (wholeReadMs).
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawPersistence/Document/ExcalidrawDocumentReader.hpp"
#include "DrawPersistence/Files/DocumentFileReader.hpp"
#include "bench/Common/BenchThreads.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include <unistd.h>

namespace vantiro {

namespace {

// Used both to build the documents and to check the count the refusal reports, so the two cannot
// drift apart.
constexpr int refusalElementCount = 50'000;

// The generator starts from a constant, so repeated runs of one build measure the same text.
// Positions fall between 0 and 99,999. The comma goes before every entry but the first, since JSON
// allows none after the last.
std::string plainRectangles() {
    std::mt19937 random(7);
    std::string text = R"({"type":"excalidraw","version":2,"source":"bench","elements":[)";
    for (int i = 0; i < refusalElementCount; ++i)
        text +=
            std::string(i == 0 ? "" : ",") + R"({"type":"rectangle","id":"r)" + std::to_string(i) +
            R"(","x":)" + std::to_string(random() % 100000) + R"(,"y":)" + std::to_string(random() % 100000) +
            R"(,"width":120,"height":80,"angle":0,"strokeColor":"#1e1e1e","backgroundColor":"transparent",)"
            R"("fillStyle":"solid","strokeWidth":2,"strokeStyle":"solid","roughness":1,"opacity":100,)"
            R"("seed":)" +
            std::to_string(random()) +
            R"(,"version":1,"versionNonce":1,"isDeleted":false,"groupIds":[],"boundElements":null,)"
            R"("updated":1,"link":null,"locked":false})";
    return text + R"(],"appState":{"viewBackgroundColor":"#ffffff"},"files":{}})";
}

// Keeps the realistic style's own options and overrides only the element count.
std::string realisticElements() {
    SyntheticDocument::Options options = SyntheticDocument::Options::of(SyntheticDocument::Style::realistic);
    options.elementCount = refusalElementCount;
    return SyntheticDocument::text(options);
}

// Linux lists the resident size as a line such as "VmRSS:   20480 kB". Skipping the six characters
// of the label leaves a number that stoll reads past the blanks, here 20480, stopping before the
// unit. Without that file or line the result is 0, and the kept memory then also comes out as 0.
std::int64_t refusalResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    return 0;
}

// Each run times a refusal from the file first, then a whole read from memory, and keeps the best
// of each separately. Memory is compared only around the refusal, so the larger whole read does
// not count towards keptMiB.
void refuseFiftyThousand(benchmark::State& state, const std::string& bytes) {
    // The process number keeps benchmarks running at the same time from overwriting each other's
    // file.
    const std::string path = "/tmp/vantiro-bench-refusal-" + std::to_string(::getpid()) + ".json";
    {
        // The inner scope closes the stream, so all bytes are written out before the first read.
        std::ofstream file(path, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const ExcalidrawCodec codec = BenchThreads::codec();
    const auto limit = static_cast<std::uint64_t>(codec.limits.maximumDocumentBytes());
    using Clock = std::chrono::steady_clock;
    double best = std::numeric_limits<double>::infinity();
    double wholeBest = std::numeric_limits<double>::infinity();
    std::int64_t keptKiB = 0;
    // Stays false once any run fails the check, so a single wrong outcome spoils the result.
    bool refusedForCount = true;
    for (auto _ : state)
        for (int run = 0; run < 5; ++run) {
            const std::int64_t before = refusalResidentKiB();
            {
                const Clock::time_point start = Clock::now();
                // A failed read becomes an empty text, which cannot be refused for 50,000
                // elements, so it shows up in the check below.
                std::string read =
                    DocumentFileReader::read(path, limit, codec.executor).value_or(std::string());
                const auto refused =
                    codec.decodeTakingBytes(std::move(read), FixedProviders::deterministic());
                // The clock is read while the result is still alive, so destroying it is not part
                // of refuseMs.
                best =
                    std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                // A document that loaded has no error to ask, so it yields no violation and fails
                // the check just as a refusal for another reason does.
                const std::optional<ExcalidrawRestoreLimitViolation> violation =
                    refused ? std::nullopt : refused.error().violation();
                refusedForCount = refusedForCount && violation &&
                                  violation->kind == ExcalidrawRestoreLimitKind::elementCount &&
                                  violation->observed == refusalElementCount;
            }
            // Read after the scope has destroyed the text and the result, so only what outlives
            // them counts. The largest growth of the runs is kept, starting from 0, so a shrinking
            // process never reports a negative figure: 102,400 KiB before and 104,448 after give
            // 2,048, shown as 2 MiB.
            keptKiB = std::max(keptKiB, refusalResidentKiB() - before);

            const Clock::time_point wholeStart = Clock::now();
            // The highest possible threshold and the null executor hold this read to one thread.
            // Copying the text falls inside the timed span, while reading the file does not,
            // unlike in refuseMs.
            auto whole = ExcalidrawDocumentReader::read(
                std::string(bytes), codec.limits, FixedProviders::deterministic(),
                RestoreCancellation::never(),
                {.parallelFromBytes = std::numeric_limits<std::size_t>::max(), .executor = nullptr});
            benchmark::DoNotOptimize(whole);
            wholeBest = std::min(
                wholeBest, std::chrono::duration<double, std::milli>(Clock::now() - wholeStart).count());
        }
    std::remove(path.c_str());
    // Without this check, a load that succeeded or failed early for another reason would pass its
    // time off as that of a refusal.
    if (!refusedForCount)
        state.SkipWithError("the document was not refused for its element count");
    state.counters["fileMB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["refuseMs"] = best;
    state.counters["targetMs"] = 300;
    state.counters["keptMiB"] = static_cast<double>(keptKiB) / 1024;
    state.counters["wholeReadMs"] = wholeBest;
}

void BM_RefuseFiftyThousandPlainRectangles(benchmark::State& state) {
    refuseFiftyThousand(state, plainRectangles());
}
// One iteration is enough because the function repeats its work five times itself. The benchmark's
// own time covers both kinds of read together, so the counters are the figures to compare.
BENCHMARK(BM_RefuseFiftyThousandPlainRectangles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RefuseFiftyThousandRealisticElements(benchmark::State& state) {
    refuseFiftyThousand(state, realisticElements());
}
BENCHMARK(BM_RefuseFiftyThousandRealisticElements)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
