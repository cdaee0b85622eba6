// What the store's edits cost as a drawing grows: committing a transaction that moves one element, the
// store's undo and redo of such a move, and committing a nudge of every element. The drawings hold
// rectangles, half of them in groups of two, and every tenth element is an arrow bound to its two neighbours.
//
// Times drift on these machines, so the Ratio benchmarks measure both sizes in one run and report the
// 10,000-element time over the 1,000-element time: a one-element edit should cost the same at both sizes
// (ratio at most 1.5), a nudge of everything should grow linearly (ratio at most 15).
#include "DrawModel/EditorStore/History/HistoryLimits.hpp"
#include "DrawModel/EditorStore/History/HistoryTransaction.hpp"
#include "DrawModel/EditorStore/History/SceneHistory.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/EditorStore/Store/HistoryError.hpp"
#include "DrawModel/EditorStore/Transaction/SceneTransaction.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/Scene/Scene.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "bench/DrawModel/SizeRatio.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

std::string numbered(std::string prefix, int i) {
    prefix += std::to_string(i);
    return prefix;
}

ElementID idOf(int i) {
    return *ElementID::fromRawValue(numbered("element-", i));
}

bool isArrow(int i) {
    return i % 10 == 5;
}

ElementCommon commonFor(int i, const FractionalIndex& key) {
    ElementCommon common{
        .id = idOf(i),
        .index = key,
        .geometry = ElementGeometry{*Rect::make((i % 100) * 120.0, (i / 100) * 120.0, 80, 60), Angle::zero()},
        .style = ElementStyle::defaults(),
        .seed = i,
        .version = 1,
        .versionNonce = i * 7,
        .updated = 1'700'000'000'000,
        .relationships = ElementRelationships::empty(),
        .customData = std::nullopt,
        .link = std::nullopt,
        .locked = false,
        .isDeleted = false,
    };
    if (i % 4 < 2 && !isArrow(i) && !isArrow(i ^ 1))
        common.relationships.groupIDs.push_back(*GroupID::fromRawValue(numbered("group-", i / 2)));
    return common;
}

Element arrowFor(int i, const FractionalIndex& key) {
    ElementCommon common = commonFor(i, key);
    const Rect& frame = common.geometry.frame;
    common.geometry.frame = *Rect::make(frame.minX().value() - 34, frame.minY().value() + 30, 148, 0);
    auto binding = [](int target) {
        return ElementBinding{idOf(target),           std::nullopt, std::nullopt,
                              *Point::make(0.5, 0.5), std::nullopt, JSONObject()};
    };
    return Element(
        common,
        ElementKind::linear(*LinearElement::make(
            LinearElementType::arrow, {*Point::make(0, 0), *Point::make(148, 0)}, std::nullopt,
            Arrowhead(Arrowhead::Kind::arrow), binding(i - 1), binding(i + 1), std::nullopt, JSONObject())),
        JSONObject());
}

Scene makeScene(int count) {
    const std::vector<FractionalIndex> keys = *FractionalIndex::keys(nullptr, nullptr, count);
    std::vector<Element> elements;
    elements.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (isArrow(i) && i + 1 < count) {
            elements.push_back(arrowFor(i, keys[static_cast<std::size_t>(i)]));
            continue;
        }
        ElementCommon common = commonFor(i, keys[static_cast<std::size_t>(i)]);
        if (i % 10 == 4 || i % 10 == 6)
            common.relationships.boundElements = std::vector<BoundElement>{
                BoundElement{idOf(i % 10 == 4 ? i + 1 : i - 1), OpenString{"arrow"}, JSONObject()}};
        elements.emplace_back(std::move(common), ElementKind::rectangle(), JSONObject());
    }
    return *Scene::fromSnapshot(SceneSnapshot{ElementList(std::move(elements)), DocumentSettings::defaults(),
                                              JSONObject(), JSONObject()});
}

// A rectangle in the middle of the drawing that no arrow is bound to.
ElementID middleShape(int count) {
    return idOf(count / 2 / 10 * 10 + 1);
}

auto translation(double dx) {
    return [dx](const Element& element, const ElementProviders& providers) {
        return ElementEdits::translated(element, *Vector::make(dx, 0), providers);
    };
}

SceneTransactionResult commitMove(const Scene& scene, const ElementID& id,
                                  const ElementProviders& providers) {
    SceneTransaction transaction(scene, providers);
    if (!transaction.updateElement(id, translation(10)))
        std::abort();
    auto result = std::move(transaction).commit();
    if (!result)
        std::abort();
    return std::move(*result);
}

SceneTransactionResult commitNudgeAll(const Scene& scene, const ElementProviders& providers) {
    SceneTransaction transaction(scene, providers);
    for (const Element& element : scene.snapshot().elements)
        if (!transaction.updateElement(element.id(), translation(1)))
            std::abort();
    auto result = std::move(transaction).commit();
    if (!result)
        std::abort();
    return std::move(*result);
}

// The drawing after `depth` moves of its middle shape, each one labelled edit, and the moves as the
// history holds them: oldest first, each with the delta its transaction committed.
struct MovedDrawing {
    Scene before;
    Scene after;
    std::vector<HistoryTransaction> moves;
};

constexpr int historyDepth = 64;

MovedDrawing moveRepeatedly(int count, const ElementProviders& providers) {
    const Scene before = makeScene(count);
    MovedDrawing drawing{before, before, {}};
    const ElementID id = middleShape(count);
    for (std::uint64_t step = 1; step <= historyDepth; ++step) {
        SceneTransactionResult moved = commitMove(drawing.after, id, providers);
        drawing.after = std::move(moved.scene);
        drawing.moves.push_back(
            HistoryTransaction{HistoryTransactionID{step}, "Move", std::move(moved.delta)});
    }
    return drawing;
}

// Every call is one real undo (redo) of a store. The store starts with the moves on its undo stack over the
// drawing after them (or on its redo stack, the first move on top, over the drawing before them); when the
// stack runs out, a new store is made from shared copies of the same scene and history, which costs the
// same at both sizes and is spread over the depth of the history.
Operation storeReplay(int count, HistoryDirection direction) {
    const ElementProviders providers = FixedProviders::deterministic();
    MovedDrawing drawing = moveRepeatedly(count, providers);
    const bool undoing = direction == HistoryDirection::undo;
    std::vector<HistoryTransaction> redoEntries;
    if (!undoing)
        redoEntries.assign(drawing.moves.rbegin(), drawing.moves.rend());
    auto start = std::make_shared<const std::pair<Scene, SceneHistory>>(
        undoing ? drawing.after : drawing.before,
        SceneHistory(HistoryLimits::defaults(), undoing ? drawing.moves : std::vector<HistoryTransaction>{},
                     std::move(redoEntries)));
    auto store = std::make_shared<std::unique_ptr<EditorStore>>();
    auto left = std::make_shared<int>(0);
    return [start, store, left, undoing, providers] {
        if (*left == 0) {
            *store = std::make_unique<EditorStore>(start->first, providers, start->second);
            *left = historyDepth;
        }
        --*left;
        if (!(undoing ? (*store)->undo() : (*store)->redo()))
            std::abort();
    };
}

Operation oneElementCommit(int count) {
    return [scene = makeScene(count), id = middleShape(count), providers = FixedProviders::deterministic()] {
        benchmark::DoNotOptimize(commitMove(scene, id, providers));
    };
}

Operation oneElementUndo(int count) {
    return storeReplay(count, HistoryDirection::undo);
}

Operation oneElementRedo(int count) {
    return storeReplay(count, HistoryDirection::redo);
}

Operation selectAllNudge(int count) {
    return [scene = makeScene(count), providers = FixedProviders::deterministic()] {
        benchmark::DoNotOptimize(commitNudgeAll(scene, providers));
    };
}

} // namespace

BENCHMARK_CAPTURE(run, OneElementCommit, oneElementCommit)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, OneElementUndo, oneElementUndo)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, OneElementRedo, oneElementRedo)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, SelectAllNudge, selectAllNudge)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(ratio, OneElementCommit, oneElementCommit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ratio, OneElementUndo, oneElementUndo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ratio, OneElementRedo, oneElementRedo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ratio, SelectAllNudge, selectAllNudge)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace vantiro
