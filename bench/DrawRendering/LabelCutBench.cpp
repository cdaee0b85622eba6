// Building arrows cut open around their labels: 1,000 three-point arrows, each with a label across its
// middle, drawn straight (the point list is cut) or smooth (the drawn curve is cut, its Bézier segments
// split where they meet the label's box). The smooth cut samples and narrows each segment, so it costs more
// than the straight one; this shows by how much.
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/StandardErrorSink.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantiro {
namespace {

const Log::ScopedSink labelCutQuiet(std::make_shared<Log::StandardErrorSink>(std::nullopt));

constexpr int labelCutArrows = 1000;

std::vector<Element> labelCutArrowsOf(bool smooth) {
    std::string text = R"({"type":"excalidraw","version":2,"source":"bench","elements":[)";
    for (int i = 0; i < labelCutArrows; ++i) {
        const std::string bend = std::to_string(60 + i % 20);
        text += std::string(i > 0 ? "," : "") + R"({"id":"arrow-)" + std::to_string(i) +
                R"(","type":"arrow","x":0,"y":0,"width":200,"height":)" + bend +
                R"(,"angle":0,"strokeColor":"#1e1e1e","backgroundColor":"transparent","fillStyle":"solid",)"
                R"("strokeWidth":2,"strokeStyle":"solid","roughness":1,"opacity":100,"groupIds":[],)"
                R"("frameId":null,"roundness":)" +
                (smooth ? R"({"type":2})" : "null") +
                R"(,"seed":1,"version":1,"versionNonce":1,"isDeleted":false,"boundElements":null,)"
                R"("updated":1,"link":null,"locked":false,"points":[[0,0],[100,)" +
                bend +
                R"(],[200,0]],"startBinding":null,"endBinding":null,"startArrowhead":null,)"
                R"("endArrowhead":"arrow","elbowed":false})";
    }
    text += R"(],"appState":{},"files":{}})";
    auto loaded = ExcalidrawCodec().decode(text, FixedProviders::deterministic());
    if (!loaded) {
        std::fprintf(stderr, "the arrows did not load\n");
        std::abort();
    }
    const auto& elements = loaded->scene.snapshot().elements;
    return std::vector<Element>(elements.begin(), elements.end());
}

void BM_LabelCutArrows(benchmark::State& state) {
    const bool smooth = state.range(0) != 0;
    const std::vector<Element> arrows = labelCutArrowsOf(smooth);
    // Across the middle of each arrow, where the curve and the straight line both pass.
    const std::optional<Rect> label = Rect::make(85, 45, 30, 30);
    for (auto _ : state)
        for (const Element& arrow : arrows)
            benchmark::DoNotOptimize(ElementRenderBuilder::build(arrow, label));
    state.counters["arrows"] = labelCutArrows;
}
BENCHMARK(BM_LabelCutArrows)->ArgName("smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vantiro
