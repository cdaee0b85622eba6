// Laying out one long single-line text, as a pasted log or a generated document holds it: the time and the
// peak memory of a 1 MiB and an 8 MiB line (the largest a string may be). Targets: the 1 MiB line laid out
// in under 100 ms (layoutMs beside targetMs) with a peak resident memory under 20 times its size
// (peakOverText beside peakTarget). The first layout in the process (firstMs) is what pasting or opening
// such a text costs, with fresh memory; the best of the later ones (layoutMs) reuses what the first left.
// Peak memory is measured in a fresh process, where no earlier layout has left freed pages behind.
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "DrawRendering/Fonts/TextFontCatalog.hpp"
#include "DrawRendering/Text/TextLayoutEngine.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include <unistd.h>

namespace vantiro {
namespace {

const bool longTextBundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

// Words and spaces without a line break, with an accented letter now and then.
std::string longLine(std::size_t bytes) {
    const std::string words = "Sketch the flow, bind arrows to boxes and label every step clearly: café 42. ";
    std::string text;
    text.reserve(bytes + words.size());
    while (text.size() < bytes)
        text += words;
    text.resize(bytes);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.back() = 'x'; // never cut inside a character
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0)
        text.back() = 'x';
    return text;
}

// The request the render scene builder makes for a text element: its own frame, no wrapping.
TextLayoutRequest longTextRequest(std::size_t bytes) {
    return TextLayoutRequest::storedFrame(longLine(bytes), *Rect::make(0, 0, 100, 25), OpenInteger{5}, 20,
                                          1.25, 0, TextAlign::Kind::left, VerticalAlign::Kind::top);
}

std::int64_t longTextStatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size()));
    return 0;
}

// Set to a size in bytes, this program only lays out one line of that size (after a short one, so that the
// font is loaded) and prints its resident set before and at the peak, in kilobytes, with the layout kept.
constexpr const char* longTextProbeVariable = "VANTIRO_BENCH_LONG_TEXT_PROBE";

const bool longTextProbe = [] {
    const char* size = std::getenv(longTextProbeVariable);
    if (size == nullptr)
        return false;
    const TextLayoutEngine engine(TextFontCatalog::shared());
    benchmark::DoNotOptimize(engine.layout(longTextRequest(64)));
    TextLayoutRequest request = longTextRequest(static_cast<std::size_t>(std::strtoull(size, nullptr, 10)));
    const std::int64_t before = longTextStatusKilobytes("VmRSS:");
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) { // resets the peak
        std::fputs("5", clear);
        std::fclose(clear);
    }
    const TextLayout layout = engine.layout(std::move(request));
    const std::int64_t peak = longTextStatusKilobytes("VmHWM:");
    std::printf("%lld %lld %d\n", static_cast<long long>(before), static_cast<long long>(peak),
                layout.isLaidOut() ? 1 : 0);
    std::fflush(stdout);
    std::_Exit(0);
}();

void longTextLayout(benchmark::State& state, std::size_t bytes) {
    const TextLayoutEngine engine(TextFontCatalog::shared());
    const TextLayoutRequest request = longTextRequest(bytes);
    double best = std::numeric_limits<double>::infinity();
    double first = 0;
    bool laidOut = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TextLayout layout = engine.layout(request);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (first == 0)
            first = ms;
        best = std::min(best, ms);
        laidOut = layout.isLaidOut();
        benchmark::DoNotOptimize(layout);
    }
    if (!laidOut)
        state.SkipWithError("the long line was not laid out");
    const std::string command = std::string(longTextProbeVariable) + "=" + std::to_string(bytes) + " /proc/" +
                                std::to_string(::getpid()) + "/exe";
    long long beforeKB = 0, peakKB = 0;
    int probeLaidOut = 0;
    if (std::FILE* probe = ::popen(command.c_str(), "r")) {
        if (std::fscanf(probe, "%lld %lld %d", &beforeKB, &peakKB, &probeLaidOut) != 3)
            beforeKB = peakKB = 0;
        ::pclose(probe);
    }
    state.counters["textMiB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["firstMs"] = first;
    state.counters["layoutMs"] = best;
    state.counters["peakMiB"] = static_cast<double>(peakKB - beforeKB) / 1024.0;
    state.counters["peakOverText"] =
        static_cast<double>(peakKB - beforeKB) * 1024.0 / static_cast<double>(bytes);
    state.counters["peakTarget"] = 20;
    if (bytes == std::size_t{1} << 20)
        state.counters["targetMs"] = 100;
}

void BM_LayoutLongLine1MiB(benchmark::State& state) {
    longTextLayout(state, std::size_t{1} << 20);
}
BENCHMARK(BM_LayoutLongLine1MiB)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LayoutLongLine8MiB(benchmark::State& state) {
    longTextLayout(state, std::size_t{8} << 20);
}
BENCHMARK(BM_LayoutLongLine8MiB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantiro
