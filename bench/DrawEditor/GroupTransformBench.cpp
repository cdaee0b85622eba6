// One draft pass of a multi-selection resize and rotation: these run at pointer rate while a handle is
// dragged. The resize maps every selected element from its state at the press and lays each bound label
// out again with the real text engine (a measuring and a drawing layout per label), so the labels weigh
// most; the rotation only moves frames and angles.
#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/SelectTool/MultiSelectionResizeDraftProvider.hpp"
#include "DrawEditor/SelectTool/MultiSelectionRotationDraftProvider.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "bench/Common/PlainElement.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantiro {

namespace {

// Before any benchmark runs: the labels are laid out in the bundled fonts of the source tree.
const bool groupBenchBundleFromSource = [] {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    return true;
}();

ElementProviders groupBenchProviders() {
    return ElementProviders{FixedProviders::countingIDs("new-"), FixedProviders::fixedClock(5000),
                            FixedProviders::counting(1)};
}

struct GroupBenchSelection {
    std::vector<ElementState> baselines;
    std::vector<ElementState> labels;
    ElementGeometry frame;
};

// `count` elements on a 40-unit lattice, 25 to a row: rectangles, ellipses, diamonds and two-point lines;
// every tenth is a 120 × 60 rectangle holding a label of a few words (each label follows its container).
GroupBenchSelection groupBenchSelection(int count) {
    static const ElementKind kinds[] = {ElementKind::rectangle(), ElementKind::ellipse(),
                                        ElementKind::diamond()};
    const ElementFactory factory(groupBenchProviders());
    GroupBenchSelection selection;
    std::vector<Point> corners;
    std::int64_t position = 0;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 25) * 140.0;
        const double y = (i / 25) * 80.0;
        const std::string id = "e-" + std::to_string(i);
        Element element = [&] {
            if (i % 10 == 0) {
                ElementCommon common =
                    BenchElements::plainCommon(id, {*Rect::make(x, y, 120, 60), Angle::zero()});
                common.relationships.boundElements = std::vector<BoundElement>{
                    {*ElementID::fromRawValue("label-" + id), OpenString{"text"}, {}}};
                return Element(std::move(common), ElementKind::rectangle(), JSONObject());
            }
            if (i % 4 == 3) {
                ElementFactory::LinearContent line;
                line.points = {*Point::make(x, y), *Point::make(x + 30, y + 20)};
                return *factory.makeLine(line, {});
            }
            return Element(BenchElements::plainCommon(id, {*Rect::make(x, y, 30, 30), Angle::zero()}),
                           kinds[i % 3], JSONObject());
        }();
        const Rect& frame = element.common().geometry.frame;
        corners.push_back(frame.origin());
        corners.push_back(*Point::make(frame.maxX().value(), frame.maxY().value()));
        selection.baselines.push_back({element, position++});
        if (i % 10 == 0) {
            const std::string text = "Label number " + std::to_string(i) + " of the group";
            ElementFactory::TextContent content{.frame = *Rect::make(x + 10, y + 20, 100, 25),
                                                .text = text,
                                                .originalText = text,
                                                .fontSize = *Scalar::make(20),
                                                .fontFamily = OpenInteger{5},
                                                .textAlign = TextAlign(TextAlign::Kind::center),
                                                .verticalAlign = VerticalAlign(VerticalAlign::Kind::middle),
                                                .lineHeight = std::nullopt,
                                                .containerID = element.id(),
                                                .baseline = *Scalar::make(18),
                                                .autoResize = true,
                                                .extraProperties = JSONObject()};
            Element label = *factory.makeText(content, {});
            ElementCommon common = label.common();
            common.id = *ElementID::fromRawValue("label-" + id);
            selection.labels.push_back({label.withCommon(std::move(common)), position++});
        }
    }
    selection.frame = ElementGeometry{*Rect::boundingPoints(corners), Angle::zero()};
    return selection;
}

// The pointer sweeps back and forth so that no two neighbouring passes see the same factors.
Point groupBenchPointer(Point grab, std::int64_t step) {
    const double offset = static_cast<double>(step % 16) * 7.0 - 40.0;
    return *Point::make(grab.x.value() + offset, grab.y.value() + offset * 0.5);
}

void BM_GroupResizeDraftPass(benchmark::State& state) {
    const GroupBenchSelection selection = groupBenchSelection(1000);
    // 0: a corner (label fonts scale with the factor); 1: a side (the width alone changes); 2: a corner
    // with the labels left out, for what the labels cost.
    const auto handle =
        state.range(0) == 1 ? SelectionBoxHandleKind::right : SelectionBoxHandleKind::bottomRight;
    const std::vector<ElementState> labels =
        state.range(0) == 2 ? std::vector<ElementState>{} : selection.labels;
    auto provider = MultiSelectionResizeDraftProvider::make(
        selection.baselines, labels, selection.frame, handle, groupBenchProviders(),
        TextLayoutEngineProducer::shared(), GridSnapContext::disabled());
    const Point grab = provider->grabScenePoint();
    std::int64_t step = 0;
    for (auto _ : state) {
        auto draft = provider->draft(grab, groupBenchPointer(grab, step), {}, 0.0);
        if (!draft)
            state.SkipWithError("draft failed");
        benchmark::DoNotOptimize(draft);
        ++step;
    }
    static const char* const names[] = {"corner: label fonts scale", "side: width only", "corner, no labels"};
    state.SetLabel(names[state.range(0)]);
    state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(BM_GroupResizeDraftPass)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GroupRotationDraftPass(benchmark::State& state) {
    const GroupBenchSelection selection = groupBenchSelection(static_cast<int>(state.range(0)));
    const Point pivot = *selection.frame.frame.center();
    auto provider =
        MultiSelectionRotationDraftProvider::make(selection.baselines, pivot, groupBenchProviders());
    const Point origin = *Point::make(pivot.x.value() + 500, pivot.y.value());
    std::int64_t step = 0;
    for (auto _ : state) {
        const double turn = 0.01 * static_cast<double>(step % 50 + 1);
        const Point current =
            *Point::make(pivot.x.value() + 500 * std::cos(turn), pivot.y.value() + 500 * std::sin(turn));
        auto draft = provider->draft(origin, current, {}, 0.0);
        if (!draft)
            state.SkipWithError("draft failed");
        benchmark::DoNotOptimize(draft);
        ++step;
    }
}
BENCHMARK(BM_GroupRotationDraftPass)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace vantiro
