// What the editor store costs as a drawing grows: one live-gesture update that moves a shape with 20 arrows
// bound to it (the arrows follow in the preview), a labelled one-element edit through perform, and the
// restore of a loaded 10,000-element drawing in which 100 identifiers repeat.
//
// Times drift on these machines, so the Ratio benchmarks measure both sizes in one run and report the
// 10,000-element time over the 1,000-element time: a gesture update and a one-element edit should cost the
// same at both sizes (ratio at most 1.5).
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Scene/SceneRestore.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "bench/Common/PlainElement.hpp"
#include "bench/DrawModel/SizeRatio.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantiro {

namespace {

using SizeRatio::Operation;
using SizeRatio::Preparation;
using SizeRatio::ratio;
using SizeRatio::run;

constexpr int boundArrows = 20;

ElementID idOf(const std::string& prefix, int i) {
    return *ElementID::fromRawValue(prefix + std::to_string(i));
}

ElementCommon commonFor(ElementID id, Rect frame) {
    return BenchElements::plainCommon(id.rawValue(), ElementGeometry{frame, Angle::zero()},
                                      1'700'000'000'000);
}

Element shape(ElementID id, double x, double y) {
    return Element(commonFor(std::move(id), *Rect::make(x, y, 80, 60)), ElementKind::rectangle(),
                   JSONObject());
}

// An arrow from the hub's right edge out to a free end, its start bound to the hub's centre.
Element hubArrow(int i, const ElementID& hub) {
    const std::vector<Point> points{*Point::make(86, 30), *Point::make(400, 30.0 + 20 * i)};
    const NormalizedLinearGeometry geometry =
        *ElementFactory::normalizeLinearGeometry(points, std::nullopt, Angle::zero());
    const ElementBinding binding{hub,          std::nullopt, std::nullopt, *Point::make(0.5, 0.5),
                                 std::nullopt, JSONObject()};
    return Element(commonFor(idOf("arrow-", i), geometry.geometry.frame),
                   ElementKind::linear(*LinearElement::make(
                       LinearElementType::arrow, geometry.relativePoints, std::nullopt,
                       Arrowhead(Arrowhead::Kind::arrow), binding, std::nullopt, std::nullopt, JSONObject())),
                   JSONObject());
}

// A hub shape with 20 bound arrows at the bottom, then plain rectangles up to the count; valid keys.
std::vector<Element> drawing(int count) {
    const ElementID hub = *ElementID::fromRawValue("hub");
    std::vector<Element> elements;
    elements.reserve(static_cast<std::size_t>(count));
    ElementCommon hubCommon = shape(hub, 0, 0).common();
    std::vector<BoundElement> bound;
    for (int i = 0; i < boundArrows; ++i)
        bound.push_back(BoundElement{idOf("arrow-", i), OpenString{"arrow"}, JSONObject()});
    hubCommon.relationships.boundElements = std::move(bound);
    elements.emplace_back(std::move(hubCommon), ElementKind::rectangle(), JSONObject());
    for (int i = 0; i < boundArrows; ++i)
        elements.push_back(hubArrow(i, hub));
    for (int i = static_cast<int>(elements.size()); i < count; ++i)
        elements.push_back(shape(idOf("shape-", i), (i % 100) * 120.0, 600 + (i / 100) * 120.0));
    const std::vector<FractionalIndex> keys = *FractionalIndex::keys(nullptr, nullptr, count);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ElementCommon common = elements[i].common();
        common.index = keys[i];
        elements[i] = elements[i].withCommon(std::move(common));
    }
    return elements;
}

Scene sceneOf(std::vector<Element> elements) {
    return *Scene::fromSnapshot(SceneSnapshot{ElementList(std::move(elements)), DocumentSettings::defaults(),
                                              JSONObject(), JSONObject()});
}

template <class Result> void require(const Result& result) {
    if (!result)
        std::abort();
}

// Each call moves the hub to one of two places in turn, so that every update re-routes all 20 arrows.
Operation gestureUpdate(int count) {
    auto store = std::make_shared<EditorStore>(sceneOf(drawing(count)), FixedProviders::deterministic(),
                                               HistoryLimits::defaults());
    const GestureID gesture{1};
    require(store->beginGesture(gesture, "Move", {GestureTarget::existing(*ElementID::fromRawValue("hub"))}));
    const Element hub = store->snapshot().elements[0];
    const ElementProviders providers = FixedProviders::deterministic();
    auto places = std::make_shared<std::vector<ElementState>>(std::vector<ElementState>{
        ElementState{*ElementEdits::translated(hub, *Vector::make(15, 5), providers), 0},
        ElementState{*ElementEdits::translated(hub, *Vector::make(-10, 25), providers), 0}});
    // The first update builds the committed scene's linkage index, which every later update reuses.
    require(store->updateGesture(gesture, {(*places)[0]}));
    return [store, places, gesture, turn = std::size_t{0}]() mutable {
        turn ^= 1;
        require(store->updateGesture(gesture, {(*places)[turn]}));
        benchmark::DoNotOptimize(store->previewRevision());
    };
}

// A labelled edit that moves one rectangle in the middle of the drawing, recorded as an undo step.
Operation oneElementPerform(int count) {
    auto store = std::make_shared<EditorStore>(sceneOf(drawing(count)), FixedProviders::deterministic(),
                                               HistoryLimits::defaults());
    const ElementID target = idOf("shape-", count / 2);
    return [store, target] {
        require(
            store->perform("Move", TransactionCapture::immediate, [&target](SceneTransaction& transaction) {
                return transaction.updateElement(
                    target, [](const Element& element, const ElementProviders& providers) {
                        return ElementEdits::translated(element, *Vector::make(1, 0), providers);
                    });
            }));
    };
}

// 10,000 elements as a document stores them, every hundredth repeating the identifier before it.
void restoreWithDuplicates(benchmark::State& state) {
    std::vector<Element> elements = drawing(10'000);
    int repeated = 0;
    for (std::size_t i = 50; i < elements.size(); i += 100, ++repeated) {
        ElementCommon common = elements[i].common();
        common.id = elements[i - 1].id();
        elements[i] = elements[i].withCommon(std::move(common));
    }
    for (auto _ : state) {
        SceneRestoreResult result = Scene::restore(elements, DocumentSettings::defaults(), JSONObject(),
                                                   JSONObject(), FixedProviders::deterministic());
        benchmark::DoNotOptimize(result);
    }
    state.counters["duplicates"] = repeated;
}

} // namespace

BENCHMARK_CAPTURE(run, GestureUpdateWith20BoundArrows, gestureUpdate)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, PerformOneElementEdit, oneElementPerform)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ratio, GestureUpdateWith20BoundArrows, gestureUpdate)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ratio, PerformOneElementEdit, oneElementPerform)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(restoreWithDuplicates)->Unit(benchmark::kMillisecond);

} // namespace vantiro
