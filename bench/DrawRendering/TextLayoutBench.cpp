// Text layout: a short label and a long paragraph wrapped to a width (the typesetter shapes the paragraph
// once and each display line once, not once per candidate break; the unwrapped paragraph is the
// single-shaping reference), and the cached resolution of a family.
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "DrawRendering/Fonts/TextFontCatalog.hpp"
#include "DrawRendering/Text/TextLayoutEngine.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace vantiro {
namespace {

// Runs during static initialization, so the variable is in place before a benchmark body first
// asks for the shared catalog. The final 0 keeps a value already present in the environment.
const bool bundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

// Appends a 68-character sentence until the length is reached, then cuts: 1000 takes 15 sentences,
// 1020 characters, and drops the last 20. The text can end mid-word, and 0 gives an empty string.
std::string paragraph(std::size_t characters) {
    const std::string words = "Sketch the flow, bind arrows to boxes and label every step clearly. ";
    std::string text;
    while (text.size() < characters)
        text += words;
    text.resize(characters);
    return text;
}

TextLayoutRequest wrapped(double width, std::string text) {
    return TextLayoutRequest::constrained(width, std::move(text), OpenInteger{5}, 20, 1.25,
                                          TextAlign::Kind::left, VerticalAlign::Kind::top);
}

void layOut(benchmark::State& state, const TextLayoutRequest& request) {
    const TextLayoutEngine engine(TextFontCatalog::shared());
    // This untimed layout supplies the line count and keeps first-use costs out of the loop.
    std::size_t lines = engine.layout(request).lines.size();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.layout(request));
    state.counters["lines"] = static_cast<double>(lines);
    // Items are units of source length, so rates compare between the 20-character label and the
    // 1000-character paragraph.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(request.source.size()));
}

void BM_LayoutLabelConstrained(benchmark::State& state) {
    layOut(state, wrapped(200, "Checkout service v2!"));
}
BENCHMARK(BM_LayoutLabelConstrained);

void BM_LayoutParagraphConstrained(benchmark::State& state) {
    layOut(state, wrapped(400, paragraph(1000)));
}
BENCHMARK(BM_LayoutParagraphConstrained);

void BM_LayoutParagraphUnwrapped(benchmark::State& state) {
    // Same text, font and size as the wrapped paragraph, so the two timings differ by the cost of
    // wrapping.
    layOut(state, TextLayoutRequest::intrinsic(paragraph(1000), OpenInteger{5}, 20, 1.25,
                                               TextAlign::Kind::left, VerticalAlign::Kind::top));
}
BENCHMARK(BM_LayoutParagraphUnwrapped);

void BM_ResolveFamilyCached(benchmark::State& state) {
    const auto& catalog = TextFontCatalog::shared();
    // Resolves the same family and size once beforehand, so the loop times repeat lookups.
    benchmark::DoNotOptimize(catalog->resolve(OpenInteger{1}, 20));
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog->resolve(OpenInteger{1}, 20));
}
BENCHMARK(BM_ResolveFamilyCached);

} // namespace
} // namespace vantiro
