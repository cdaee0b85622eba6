/*
 * Decides whether an element's numbers fit the range a document can store, and whether an edit
 * pushes it out of that range. A live element must first have its frame origin in range; lines and
 * strokes are then judged by their points, the other kinds by their size. The edit test just
 * compares the verdicts on the two states. Nothing is clamped or repaired here.
 */
#include "DrawModel/Element/Bounds/StorableRange.hpp"

#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace vantiro {

namespace StorableRange {

namespace {

bool within(double value) {
    // The limit itself passes: 1'000'000 is within, 1'000'000.5 is not. NaN compares false and so
    // is outside.
    return std::fabs(value) <= maximumCoordinateMagnitude;
}

bool within(const Point& point) {
    return within(point.x.value()) && within(point.y.value());
}

bool spansWithin(std::span<const Point> points) {
    // With no points there are no extremes, and the iterators returned below could not be
    // dereferenced.
    if (points.empty())
        return true;
    const auto [minX, maxX] =
        std::minmax_element(points.begin(), points.end(),
                            [](const Point& a, const Point& b) { return a.x.value() < b.x.value(); });
    const auto [minY, maxY] =
        std::minmax_element(points.begin(), points.end(),
                            [](const Point& a, const Point& b) { return a.y.value() < b.y.value(); });
    // Points that each pass the magnitude test can still be too far apart: x values of -40'000 and
    // 40'000 span 80'000, which is over the extent.
    return maxX->x.value() - minX->x.value() <= maximumLinearExtent &&
           maxY->y.value() - minY->y.value() <= maximumLinearExtent;
}

bool linearHolds(const LinearElement& linear) {
    if (!std::all_of(linear.points().begin(), linear.points().end(),
                     [](const Point& p) { return within(p); }))
        return false;
    // Pointers avoid copying the two bindings. An absent binding, or one without a fixed point,
    // has nothing to check.
    for (const std::optional<ElementBinding>* binding : {&linear.startBinding(), &linear.endBinding()})
        if (*binding && (*binding)->fixedPoint && !within(*(*binding)->fixedPoint))
            return false;
    return spansWithin(linear.points());
}

// A stroke is stored either at its first sample with the samples taken relative to it, or at its frame
// origin with the samples as held, whichever reads back exactly; both must hold.
bool strokeHolds(const FreeDrawElement& stroke, const Point& origin) {
    const std::vector<InkSample> samples = stroke.path().allSamples();
    if (samples.empty())
        return true;
    const Point first = samples.front().point();
    // Each part may fit while the sum does not: an origin at 999'990 with a first sample at 20
    // gives 1'000'010.
    if (!within(origin.x.value() + first.x.value()) || !within(origin.y.value() + first.y.value()))
        return false;
    return std::all_of(samples.begin(), samples.end(), [&first](const InkSample& sample) {
        // Tests both the sample as held and its distance from the first one: samples at 600'000
        // and -600'000 fit singly but lie 1'200'000 apart.
        const Point& point = sample.point();
        return within(point) && within(point.x.value() - first.x.value()) &&
               within(point.y.value() - first.y.value());
    });
}

} // namespace

bool holds(const Element& element) {
    if (element.common().isDeleted)
        return true;
    const Rect& frame = element.common().geometry.frame;
    if (!within(frame.origin()))
        return false;
    const ElementKind& kind = element.kind();
    // Lines and strokes return before the size tests, so the width and height of their frames are
    // not judged.
    if (const LinearElement* linear = kind.asLinear())
        return linearHolds(*linear);
    if (const FreeDrawElement* stroke = kind.asFreeDraw())
        return strokeHolds(*stroke, frame.origin());
    const double width = frame.width().value();
    const double height = frame.height().value();
    if (!within(width) || !within(height))
        return false;
    // A triangle has the tighter limit: a width of 80'000 holds for a rectangle but not here.
    if (kind.which() == ElementKind::Case::triangle)
        return width <= maximumLinearExtent && height <= maximumLinearExtent;
    if (const TextElement* text = kind.asText())
        return within(text->baseline().value());
    return true;
}

bool leaves(const Element* before, const Element& after) {
    return !holds(after) && (before == nullptr || holds(*before));
}

} // namespace StorableRange

} // namespace vantiro
