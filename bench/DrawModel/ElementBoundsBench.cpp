// What asking every element of a 10,000-element drawing for its scene bounds costs, as marquee selection
// and the hit test's broad phase do. The drawing mixes every kind: upright and rotated shapes and text,
// triangles, arrows with heads at both ends, 50-sample ink and unsupported elements.
#include "DrawModel/Element/Bounds/ElementBounds.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace vantiro {

namespace {

// Times ElementBounds::bounds over one fixed drawing. makeElements builds the list before timing
// starts, joining common fields derived from the index with a payload that kindFor picks from the
// same index, so repeated runs measure the same drawing. The timed loop asks for the bounds of
// each element and counts the results that hold no value; a failure is reported as a benchmark
// error.
constexpr int elementCount = 10'000;

// The result of make is dereferenced without a check, so callers have to pass values that it
// accepts.
Scalar scalar(double value) {
    return *Scalar::make(value);
}

Point point(double x, double y) {
    return *Point::make(x, y);
}

// The kinds repeat every eight indices, so 10,000 elements hold 1,250 of each. For example, i = 13
// gives 13 % 8 = 5, an arrow.
ElementKind kindFor(int i) {
    switch (i % 8) {
    case 0:
        return ElementKind::rectangle();
    case 1:
        return ElementKind::ellipse();
    case 2:
        return ElementKind::diamond();
    case 3:
        return ElementKind::triangle();
    case 4:
        return ElementKind::text(*TextElement::make("label " + std::to_string(i), "label", scalar(20),
                                                    OpenInteger{5}, TextAlign(TextAlign::Kind::left),
                                                    VerticalAlign(VerticalAlign::Kind::top), scalar(1.25),
                                                    std::nullopt, scalar(18), true, JSONObject()));
    case 5:
        // The points span 80 by 10, the size of the frame set in makeElements. The end point is
        // listed twice, which gives the last segment zero length.
        return ElementKind::linear(*LinearElement::make(
            LinearElementType::arrow, {point(0, 0), point(40, 10), point(80, 0), point(80, 0)},
            Arrowhead(Arrowhead::Kind::dot), Arrowhead(Arrowhead::Kind::arrow), std::nullopt, std::nullopt,
            std::nullopt, JSONObject()));
    case 6: {
        std::vector<InkSample> samples;
        // x runs from 0 to 49 * 1.6 = 78.4 and y cycles between 0 and 6 * 1.5 = 9, so the stroke
        // fits an 80 by 10 frame.
        for (int s = 0; s < 50; ++s)
            samples.push_back(*InkSample::make(point(s * 1.6, (s % 7) * 1.5), std::nullopt));
        InkPath path{{*InkSegment::make(InkSegmentKind::free, std::move(samples))}};
        return ElementKind::freeDraw(
            *FreeDrawElement::make(std::move(path), true, FreeDrawStrokeOptions::defaults(), JSONObject()));
    }
    default:
        return ElementKind::unsupported(
            UnsupportedElement{"embeddable", JSONObject(), Rect::make(i, i, 80, 10)});
    }
}

std::vector<Element> makeElements() {
    std::vector<Element> elements;
    elements.reserve(elementCount);
    // i / 8 changes only after a full round of kinds: elements 0 to 7 are upright, 8 to 15 are
    // turned by 0.3, and so each kind occurs both ways. Testing i % 2 would tie rotation to kind,
    // because i % 8 has the same parity as i.
    for (int i = 0; i < elementCount; ++i) {
        // Every other element is rotated, so that both the stored-frame shortcut and the transform run.
        const double angle = (i / 8) % 2 == 0 ? 0.0 : 0.3;
        ElementCommon common{
            .id = *ElementID::fromRawValue("element-" + std::to_string(i)),
            .index = std::nullopt,
            .geometry = ElementGeometry{*Rect::make(i, i, 80, 10), Angle(scalar(angle))},
            .style = ElementStyle::defaults(),
            .seed = i,
            .version = 1,
            .versionNonce = i,
            .updated = 1'700'000'000'000,
            .relationships = ElementRelationships::empty(),
            .customData = std::nullopt,
            .link = std::nullopt,
            .locked = false,
            .isDeleted = false,
        };
        elements.emplace_back(std::move(common), kindFor(i), JSONObject());
    }
    return elements;
}

void BM_BoundsOfMixedElements(benchmark::State& state) {
    const std::vector<Element> elements = makeElements();
    for (auto _ : state) {
        int failures = 0;
        for (const Element& element : elements) {
            const auto bounds = ElementBounds::bounds(element);
            failures += bounds.has_value() ? 0 : 1;
            benchmark::DoNotOptimize(bounds);
        }
        if (failures != 0)
            state.SkipWithError("bounds failed");
    }
    // Counting elements rather than passes makes the reported rate elements per second.
    state.SetItemsProcessed(state.iterations() * elementCount);
}
BENCHMARK(BM_BoundsOfMixedElements)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vantiro
