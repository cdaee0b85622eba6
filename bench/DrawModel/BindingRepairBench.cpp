// Repairing the arrows bound to one moved shape that 50 arrows point at, over
// an indexed linkage with the moved shape overlaid, as the gesture pipeline
// does on every pointer movement. The cost must not grow with the drawing:
// compare the two scene sizes.
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingRepair.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "bench/Common/PlainElement.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace vantiro {

namespace {

// Builds a drawing with a hub and its bound arrows, pads it with unrelated shapes, and times the
// repair of the arrows after the hub has moved. The committed linkage is indexed once, outside the
// loop. Each iteration overlays the moved hub on it, asks which arrow ends need repair and
// computes the repaired arrows, without changing the committed drawing. The padding is what varies
// between the two sizes, while the work around the hub stays the same.
constexpr int spokeCount = 50;

ElementID identifier(const std::string& text) {
    return *ElementID::fromRawValue(text);
}

ElementCommon commonOf(const std::string& id, Rect frame) {
    return BenchElements::plainCommon(id, ElementGeometry{frame, Angle::zero()});
}

Element shapeAt(const std::string& id, double x, double y, std::optional<std::vector<BoundElement>> entries) {
    ElementCommon made = commonOf(id, *Rect::make(x, y, 100, 100));
    made.relationships.boundElements = std::move(entries);
    return Element(std::move(made), ElementKind::rectangle(), {});
}

// An arrow from the hub's right edge fanning out to the right, its start bound
// to the hub's centre.
Element spoke(int i) {
    // The free ends are 40 units apart, from -1000 for the first arrow to 960 for the fiftieth, so
    // the arrows leave at different angles.
    const double farY = -1000 + 40.0 * i;
    const Rect frame =
        *Rect::boundingPoints(std::vector<Point>{*Point::make(106, 50), *Point::make(2000, farY)});
    // Points are stored relative to the frame's corner. For arrow 0 the corner is (106, -1000), so
    // the points become (0, 1050) and (1894, 0).
    std::vector<Point> local = {*Point::make(106 - frame.minX().value(), 50 - frame.minY().value()),
                                *Point::make(2000 - frame.minX().value(), farY - frame.minY().value())};
    ElementBinding toHub{identifier("hub"),      std::nullopt, std::nullopt,
                         *Point::make(0.5, 0.5), std::nullopt, {}};
    LinearElement payload = *LinearElement::make(LinearElementType::arrow, std::move(local), std::nullopt,
                                                 std::nullopt, toHub, std::nullopt, std::nullopt, {});
    return Element(commonOf("arrow" + std::to_string(i), frame), ElementKind::linear(std::move(payload)), {});
}

struct Drawing {
    SceneLinkage committed;
    Element movedHub;
};

Drawing makeDrawing(int elementCount) {
    // The binding is recorded on both sides: the hub lists each arrow, and each arrow names the
    // hub. The identifiers here must match those made in spoke.
    std::vector<BoundElement> entries;
    std::vector<Element> elements;
    for (int i = 0; i < spokeCount; ++i) {
        entries.push_back(BoundElement{identifier("arrow" + std::to_string(i)), OpenString{"arrow"}, {}});
        elements.push_back(spoke(i));
    }
    const Element hub = shapeAt("hub", 0, 0, entries);
    elements.push_back(hub);
    // Fillers form rows of 100, starting at x 3000, beyond the arrows' ends at 2000. Number 250
    // lands at (9000, 240).
    for (int i = static_cast<int>(elements.size()); i < elementCount; ++i)
        elements.push_back(
            shapeAt("filler" + std::to_string(i), 3000.0 + (i % 100) * 120, (i / 100) * 120.0, std::nullopt));
    SceneSnapshot snapshot{ElementList(std::move(elements)), DocumentSettings::defaults(), {}, {}};
    // The moved hub keeps its identifier and bound arrows; only its frame changes, 37 units along
    // y.
    ElementCommon moved = hub.common();
    moved.geometry.frame = *Rect::make(0, 37, 100, 100);
    return Drawing{SceneLinkage(snapshot), hub.withCommon(std::move(moved))};
}

void repairArrowsOfMovedShape(benchmark::State& state) {
    const Drawing drawing = makeDrawing(static_cast<int>(state.range(0)));
    // The clock and the random source share this counter by reference, so each call gets a new
    // number and runs are repeatable. It must outlive both providers.
    std::int64_t tick = 0;
    const ClockProvider clock{[&tick] { return ++tick; }};
    const RandomProvider random{[&tick] { return ++tick; }};
    const std::unordered_set<ElementID> changed{drawing.movedHub.id()};
    std::size_t repaired = 0;
    for (auto _ : state) {
        // The number is the hub's position in the element list, which is spokeCount because the
        // arrows were added before it.
        const ElementState states[] = {ElementState{drawing.movedHub, spokeCount}};
        const SceneLinkage preview = drawing.committed.overlaying(states);
        for (const ArrowTerminalRepair& repair : ArrowBindingRepair::terminalRepairs(changed, preview)) {
            auto arrow = ArrowBindingRepair::repairedArrow(repair, clock, random);
            // The outer check is for success and the inner one for an arrow actually being
            // returned, so a repair that yields none is not counted.
            if (arrow && *arrow)
                ++repaired;
            benchmark::DoNotOptimize(arrow);
        }
    }
    // The total is divided by the iterations, so the counter reads 50 when each arrow is repaired
    // in each iteration. A lower figure means the benchmark is timing less work than intended.
    state.counters["arrowsRepaired"] =
        benchmark::Counter(static_cast<double>(repaired), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(repairArrowsOfMovedShape)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace vantiro
