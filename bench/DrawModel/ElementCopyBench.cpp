// What copying a scene's element list costs: every transaction, gesture press and background snapshot
// copies one. The list mixes shapes, arrows, text and 100-sample ink, each with unknown stored keys.
// The deep copy of the same contents is measured beside it for comparison.
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/JSON/JSONValue.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace vantiro {

namespace {

// Builds prefix + number by appending; g++ 12 misreports the prefix-insert form under -O2 (-Wrestrict).
std::string withNumber(std::string prefix, int i) {
    // prefix is taken by value, so the append changes only this function's own string, which is
    // then moved out to the caller.
    prefix += std::to_string(i);
    return prefix;
}

Scalar finite(double value) {
    return *Scalar::make(value);
}

Point pointAt(double x, double y) {
    return *Point::make(x, y);
}

// Three keys with a string, a boolean and a number, all derived from i: i = 5 gives "frame 5",
// false and 1.25. The multiples of 0.25 are exact in binary floating point.
JSONObject extras(int i) {
    return JSONObject{{"frameName", JSONValue::string(withNumber("frame ", i))},
                      {"legacyFlag", JSONValue::boolean(i % 2 == 0)},
                      {"weight", JSONValue::number(*JSONNumber::from(i * 0.25))}};
}

// The payload repeats every four indices, so a list of 10,000 holds 2,500 of each. The rectangle
// takes no extra keys of its own; the other three carry a set from extras besides those that
// elementsWithExtras adds.
ElementKind payloadFor(int i) {
    switch (i % 4) {
    case 0:
        return ElementKind::rectangle();
    case 1:
        return ElementKind::text(*TextElement::make(withNumber("A label with some words in it, number ", i),
                                                    "A label with some words in it", finite(20),
                                                    OpenInteger{5}, TextAlign(TextAlign::Kind::left),
                                                    VerticalAlign(VerticalAlign::Kind::top), finite(1.25),
                                                    std::nullopt, finite(18), true, extras(i)));
    case 2: {
        std::vector<InkSample> samples;
        // Each sample has an explicit pressure of 0.5, so the stroke carries 100 points and 100
        // pressures. x ends at 99 * 0.5 = 49.5 and y cycles between 0 and 9.
        for (int s = 0; s < 100; ++s)
            samples.push_back(*InkSample::make(pointAt(s * 0.5, (s % 7) * 1.5), finite(0.5)));
        InkPath path{{*InkSegment::make(InkSegmentKind::free, std::move(samples))}};
        return ElementKind::freeDraw(
            *FreeDrawElement::make(std::move(path), false, FreeDrawStrokeOptions::defaults(), extras(i)));
    }
    default:
        return ElementKind::linear(*LinearElement::make(
            LinearElementType::arrow, {pointAt(0, 0), pointAt(40, 10), pointAt(80, 0)}, std::nullopt,
            Arrowhead(Arrowhead::Kind::arrow), std::nullopt, std::nullopt, std::nullopt, extras(i)));
    }
}

// Each element gets extras(i) twice here, as customData and as its own extra properties, in
// objects built separately. All values follow from i, so both benchmarks below start from equal
// lists.
std::vector<Element> elementsWithExtras(int count) {
    std::vector<Element> elements;
    elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        ElementCommon common{
            .id = *ElementID::fromRawValue(withNumber("element-", i)),
            .index = FractionalIndex::make(withNumber("a", i)),
            .geometry = ElementGeometry{*Rect::make(i, i, 80, 10), Angle::zero()},
            .style = ElementStyle::defaults(),
            .seed = i,
            .version = 1,
            .versionNonce = i * 7,
            .updated = 1'700'000'000'000,
            .relationships = ElementRelationships::empty(),
            .customData = extras(i),
            .link = std::nullopt,
            .locked = false,
            .isDeleted = false,
        };
        elements.emplace_back(std::move(common), payloadFor(i), extras(i));
    }
    return elements;
}

constexpr int listSize = 10'000;

void BM_CopyElementList(benchmark::State& state) {
    const std::vector<Element> elements = elementsWithExtras(listSize);
    for (auto _ : state) {
        // The copy is destroyed at the end of each pass, so the measured time covers releasing it
        // as well as making it.
        std::vector<Element> copy = elements;
        // Exposing the data pointer and then clobbering memory makes the compiler treat the copied
        // elements as read, so it cannot drop the copy as unused.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    // The rate flag scales listSize by the iterations and divides by the time, and kInvert turns
    // that into time per element. A copy taking 1 ms would show 1 ms / 10,000 = 100 ns.
    state.counters["perElement"] = benchmark::Counter(
        listSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CopyElementList)->Unit(benchmark::kMicrosecond);

// The cost the shared representation avoids: copying every element's fields and payload.
void BM_DeepCopyElementContents(benchmark::State& state) {
    const std::vector<Element> elements = elementsWithExtras(listSize);
    for (auto _ : state) {
        std::vector<std::pair<ElementCommon, ElementKind>> copy;
        // Reserving up front keeps the vector from growing during the loop, which would add moves
        // or copies of pairs to the figure.
        copy.reserve(elements.size());
        // The pair stores values, so whatever common() and kind() return ends up in objects of its
        // own. The element's extraProperties() are not taken, so the figure leaves them out.
        for (const Element& element : elements)
            copy.emplace_back(element.common(), element.kind());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    // The same counter as in BM_CopyElementList, so the two per-element times can be compared
    // directly.
    state.counters["perElement"] = benchmark::Counter(
        listSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeepCopyElementContents)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace vantiro
