// Scene storage, order-key repair and the linkage index at document sizes: copying a scene (what every
// transaction does first), a one-element edit of a copy, key repair over whole lists, and building the
// linkage index the gesture pipeline queries.
#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace vantiro {

namespace {

ElementID idOf(std::size_t i) {
    // Identifiers as long as the UUIDs of real documents, so that no short-string optimisation flatters
    // the index.
    std::string text = "0f8fad5b-d9cb-469f-a165-" + std::to_string(100000000000 + i);
    return *ElementID::fromRawValue(std::move(text));
}

Element element(std::size_t i, std::optional<FractionalIndex> key) {
    ElementCommon common{
        .id = idOf(i),
        .index = std::move(key),
        .geometry = ElementGeometry{},
        .style = ElementStyle::defaults(),
        .seed = 1,
        .version = 1,
        .versionNonce = 0,
        .updated = 0,
        .relationships = ElementRelationships::empty(),
        .customData = std::nullopt,
        .link = std::nullopt,
        .locked = false,
        .isDeleted = i % 10 == 9,
    };
    // Every fourth element names two arrows, as shapes with bound arrows do.
    if (i % 4 == 0)
        common.relationships.boundElements = std::vector<BoundElement>{
            {idOf(i + 1), OpenString{"arrow"}, {}}, {idOf(i + 2), OpenString{"arrow"}, {}}};
    return Element(std::move(common), ElementKind::rectangle(), JSONObject());
}

std::vector<Element> keyedElements(std::size_t count) {
    const auto keys = *FractionalIndex::keys(nullptr, nullptr, static_cast<int>(count));
    std::vector<Element> elements;
    elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        elements.push_back(element(i, keys[i]));
    return elements;
}

std::vector<Element> unkeyedElements(std::size_t count) {
    std::vector<Element> elements;
    elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        elements.push_back(element(i, std::nullopt));
    return elements;
}

Scene sceneOf(std::size_t count) {
    return *Scene::fromSnapshot(SceneSnapshot{ElementList(keyedElements(count)), DocumentSettings::defaults(),
                                              JSONObject(), JSONObject()});
}

void BM_SceneCopy(benchmark::State& state) {
    const Scene scene = sceneOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Scene copy = scene;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SceneCopy)->Arg(1'000)->Arg(10'000);

// What a one-element transaction asks of the scene: copy the committed scene and replace one element.
void BM_SceneCopyAndReplaceOne(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const Scene scene = sceneOf(count);
    const ElementProviders providers = FixedProviders::deterministic();
    const Element& target = scene.snapshot().elements[count / 2];
    ElementCommon moved = target.common();
    moved.version += 1;
    const Element replacement = target.withCommon(std::move(moved));
    for (auto _ : state) {
        Scene copy = scene;
        benchmark::DoNotOptimize(copy.replace(replacement, providers));
    }
}
BENCHMARK(BM_SceneCopyAndReplaceOne)->Arg(1'000)->Arg(10'000);

// A new element on top of a copy: the index gains one entry.
void BM_SceneCopyAndAppendOne(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const Scene scene = sceneOf(count);
    const ElementProviders providers = FixedProviders::deterministic();
    const Element added = element(count + 10, std::nullopt);
    for (auto _ : state) {
        Scene copy = scene;
        benchmark::DoNotOptimize(copy.insert(added, std::nullopt, providers));
    }
}
BENCHMARK(BM_SceneCopyAndAppendOne)->Arg(1'000)->Arg(10'000);

void BM_SceneLinkageBuild(benchmark::State& state) {
    const Scene scene = sceneOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        SceneLinkage linkage(scene.snapshot());
        benchmark::DoNotOptimize(linkage);
    }
}
BENCHMARK(BM_SceneLinkageBuild)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The repair after a z-order move: one element brought to the front without a fitting key.
void BM_RepairIndicesOneMoved(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Element> elements = keyedElements(count);
    elements.push_back(element(count, std::nullopt));
    const std::unordered_set<ElementID> moved{elements.back().id()};
    const ElementProviders providers = FixedProviders::deterministic();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SceneOrdering::repairIndices(elements, moved, providers.clock, providers.random));
}
BENCHMARK(BM_RepairIndicesOneMoved)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// A list without any keys: the moved step fails its order test and the group repair keys everything.
void BM_RepairIndicesNoKeys(benchmark::State& state) {
    const std::vector<Element> elements = unkeyedElements(static_cast<std::size_t>(state.range(0)));
    const ElementProviders providers = FixedProviders::deterministic();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SceneOrdering::repairIndices(elements, {}, providers.clock, providers.random));
}
BENCHMARK(BM_RepairIndicesNoKeys)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ReassignAllIndices(benchmark::State& state) {
    const std::vector<Element> elements = unkeyedElements(static_cast<std::size_t>(state.range(0)));
    const ElementProviders providers = FixedProviders::deterministic();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SceneOrdering::reassignAllIndices(elements, providers.clock, providers.random));
}
BENCHMARK(BM_ReassignAllIndices)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
