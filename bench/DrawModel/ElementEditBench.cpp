// The cost of the element edits a drag runs on every pointer move: moving and resizing a long ink
// stroke (whose samples a resize must rescale and renormalise) and a text element.
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace vantiro {

namespace {

// Times translating and resizing a single element, once for an ink stroke and once for a text box.
// Each benchmark makes its providers, builds the element through an ElementFactory, and hands both
// to translateBench or resizeBench, which edit that same unchanged element on each pass with a
// growing amount. IDs, clock readings and random values all come from one counter behind a shared
// pointer, so copies of the providers continue a single repeatable sequence that starts at 1.
ElementProviders countingProviders() {
    auto counter = std::make_shared<std::int64_t>(0);
    return ElementProviders{
        ElementIDProvider{[counter] { return *ElementID::fromRawValue("id-" + std::to_string(++*counter)); }},
        ClockProvider{[counter] { return ++*counter; }},
        RandomProvider{[counter] { return ++*counter; }},
    };
}

Element inkStroke(const ElementFactory& factory, int samples) {
    std::vector<InkSample> points;
    points.reserve(samples);
    // With 1,000 samples t reaches 9.99, more than one full turn. x stays within 20 to 180, y
    // within -10 to 110, and pressure within 0.1 to 0.9.
    for (int i = 0; i < samples; ++i) {
        const double t = i * 0.01;
        points.push_back(*InkSample::make(*Point::make(100 + 80 * std::cos(t), 50 + 60 * std::sin(3 * t)),
                                          Scalar::make(0.5 + 0.4 * std::sin(t))));
    }
    ElementFactory::FreeDrawContent content;
    content.samples.segments.push_back(*InkSegment::make(InkSegmentKind::free, std::move(points)));
    // The samples already carry their own pressure values.
    content.simulatePressure = false;
    return *factory.makeFreeDraw(content, {});
}

// A text box has no samples, so its timings beside the stroke's show what the point data adds to
// an edit.
Element textBox(const ElementFactory& factory) {
    return *factory.makeText(
        ElementFactory::TextContent{
            .frame = *Rect::make(10, 10, 240, 50),
            .text = "A label of a few words",
            .originalText = std::nullopt,
            .fontSize = std::nullopt,
            .fontFamily = OpenInteger{5},
            .textAlign = TextAlign::Kind::center,
            .verticalAlign = VerticalAlign::Kind::middle,
            .lineHeight = std::nullopt,
            .containerID = std::nullopt,
            .baseline = Scalar::constant(18),
            .autoResize = true,
            .extraProperties = {},
        },
        {});
}

void translateBench(benchmark::State& state, const Element& element, const ElementProviders& providers) {
    double step = 0;
    for (auto _ : state) {
        // The offset grows but is applied to the original element, not to the last result: the
        // third pass moves it by (3, -3), not by the sum of three moves. Stepping before use means
        // that no pass has a zero offset.
        step += 1;
        auto moved = ElementEdits::translated(element, *Vector::make(step, -step), providers);
        benchmark::DoNotOptimize(moved);
    }
}

void resizeBench(benchmark::State& state, const Element& element, const ElementProviders& providers) {
    // Read once before timing, so each size derives from the starting frame. Position and angle
    // stay fixed while both sides grow by 0.5 a pass; a 240 by 50 box is 241.5 by 51.5 on the
    // third.
    const Rect frame = element.common().geometry.frame;
    double grow = 0;
    for (auto _ : state) {
        grow += 0.5;
        const ElementGeometry geometry{*Rect::make(frame.minX().value(), frame.minY().value(),
                                                   frame.width().value() + grow,
                                                   frame.height().value() + grow),
                                       element.common().geometry.angle};
        auto resized = ElementEdits::replacingGeometry(element, geometry, providers);
        benchmark::DoNotOptimize(resized);
    }
}

void BM_TranslateInkStroke(benchmark::State& state) {
    const ElementProviders providers = countingProviders();
    // The stroke is a temporary that lives until translateBench returns, so the reference held
    // there stays valid. It is built before the loop starts and is not timed.
    translateBench(state, inkStroke(ElementFactory(providers), static_cast<int>(state.range(0))), providers);
}
// Arg supplies state.range(0), the number of samples in the stroke.
BENCHMARK(BM_TranslateInkStroke)->Arg(1000);

void BM_ResizeInkStroke(benchmark::State& state) {
    const ElementProviders providers = countingProviders();
    resizeBench(state, inkStroke(ElementFactory(providers), static_cast<int>(state.range(0))), providers);
}
BENCHMARK(BM_ResizeInkStroke)->Arg(1000);

void BM_TranslateText(benchmark::State& state) {
    const ElementProviders providers = countingProviders();
    translateBench(state, textBox(ElementFactory(providers)), providers);
}
BENCHMARK(BM_TranslateText);

void BM_ResizeText(benchmark::State& state) {
    const ElementProviders providers = countingProviders();
    resizeBench(state, textBox(ElementFactory(providers)), providers);
}
BENCHMARK(BM_ResizeText);

} // namespace

} // namespace vantiro
