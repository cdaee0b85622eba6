// Copy, paste and duplicate of large selections: fresh identities and the remapped copy of every element
// (the duplicate path), and the whole paste plan with order keys on top of a scene (the paste path), for
// fragments of 1,000 and 10,000 elements. Items per second are elements copied; the two sizes should
// differ by the element count alone.
#include "DrawModel/Relationships/Transfer/SceneTransferGraph.hpp"
#include "DrawModel/Relationships/Transfer/SceneTransferPlanner.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/Common/ElementRecords.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace {

ElementID id(const std::string& raw) {
    return *ElementID::fromRawValue(raw);
}

ElementCommon common(const std::string& identifier, double x, double y, std::vector<GroupID> groups) {
    return TestElements::common(id(identifier),
                                {.geometry = ElementGeometry{*Rect::make(x, y, 80, 40), Angle::zero()},
                                 .seed = 1,
                                 .version = 3,
                                 .versionNonce = 2,
                                 .updated = 1000,
                                 .relationships = {std::move(groups), std::nullopt, std::nullopt}});
}

// Runs of four elements as a drawing holds them: a labelled rectangle, its label, an arrow bound from it
// to the next run's rectangle, and a free ellipse; every two runs share a group.
std::vector<Element> labelledRuns(int count) {
    std::vector<Element> elements;
    elements.reserve(static_cast<std::size_t>(count));
    for (int i = 0; elements.size() < static_cast<std::size_t>(count); ++i) {
        const std::string n = std::to_string(i);
        const std::vector<GroupID> groups = {*GroupID::fromRawValue("group-" + std::to_string(i / 2))};
        const double x = (i % 100) * 100.0;
        const double y = (i / 100) * 60.0;

        ElementCommon box = common("rect-" + n, x, y, groups);
        box.relationships.boundElements = std::vector<BoundElement>{
            {id("text-" + n), OpenString{"text"}, {}}, {id("arrow-" + n), OpenString{"arrow"}, {}}};
        elements.emplace_back(std::move(box), ElementKind::rectangle(), JSONObject());

        const auto label =
            TextElement::make("label " + n, "label " + n, Scalar::constant(20), OpenInteger{1},
                              TextAlign::Kind::center, VerticalAlign::Kind::middle, Scalar::constant(1.25),
                              id("rect-" + n), Scalar::constant(18), false, {});
        elements.emplace_back(common("text-" + n, x + 10, y + 10, groups), ElementKind::text(*label),
                              JSONObject());

        const ElementBinding start{id("rect-" + n), std::nullopt, std::nullopt,
                                   std::nullopt,    std::nullopt, {}};
        const ElementBinding end{
            id("rect-" + std::to_string(i + 1)), std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}};
        const auto arrow =
            LinearElement::make(LinearElementType::arrow, {*Point::make(0, 0), *Point::make(80, 40)},
                                std::nullopt, Arrowhead::Kind::arrow, start, end, std::nullopt, {});
        elements.emplace_back(common("arrow-" + n, x + 80, y, {}), ElementKind::linear(*arrow), JSONObject());

        elements.emplace_back(common("ellipse-" + n, x, y + 40, {}), ElementKind::ellipse(), JSONObject());
    }
    elements.resize(static_cast<std::size_t>(count), elements.front());
    return elements;
}

SceneSnapshot sceneWithTopKey(int count) {
    std::vector<Element> elements = labelledRuns(count);
    const auto keys = FractionalIndex::keys(nullptr, nullptr, count);
    if (!keys)
        std::abort();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ElementCommon keyed = elements[i].common();
        keyed.index = (*keys)[i];
        elements[i] = elements[i].withCommon(std::move(keyed));
    }
    return SceneSnapshot{ElementList(std::move(elements)), DocumentSettings::defaults(), {}, {}};
}

void BM_RemapFragment(benchmark::State& state) {
    const std::vector<Element> fragment = labelledRuns(static_cast<int>(state.range(0)));
    const ElementProviders providers = FixedProviders::deterministic();
    const Vector offset = *Vector::make(10, 10);
    // The previous copies live until the next ones are made, as an editor's history keeps them; freeing
    // each result before the next would measure the allocator handing pages back and faulting them in.
    std::vector<Element> previous;
    for (auto _ : state) {
        const auto identities = SceneTransferGraph::identities(fragment, providers);
        if (!identities)
            std::abort();
        std::vector<Element> copies;
        copies.reserve(fragment.size());
        for (const Element& element : fragment) {
            auto copy = SceneTransferGraph::remap(element, *identities, std::nullopt, offset, providers);
            if (!copy)
                std::abort();
            copies.push_back(std::move(*copy));
        }
        benchmark::DoNotOptimize(copies);
        previous = std::move(copies);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemapFragment)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_PlanPaste(benchmark::State& state) {
    const auto fragment = SceneTransferFragment::make(labelledRuns(static_cast<int>(state.range(0))), {});
    if (!fragment)
        std::abort();
    const SceneSnapshot target = sceneWithTopKey(1'000);
    const ElementProviders providers = FixedProviders::deterministic();
    std::optional<SceneTransferPlan> previous;
    for (auto _ : state) {
        const std::optional<Rect> bounds = SceneTransferPlanner::bounds(*fragment);
        auto plan = SceneTransferPlanner::plan(*fragment, target, *Vector::make(5, 5), providers);
        if (!bounds || !plan)
            std::abort();
        benchmark::DoNotOptimize(plan);
        previous = std::move(*plan);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlanPaste)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
