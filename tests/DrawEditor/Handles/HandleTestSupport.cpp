/*
 * Builds lines, arrows and ink through given points, and derives variants of an element with
 * another stroke width, frame or angle. New shapes come from the real element factory and are then
 * given the identifier the test chose. The variants copy the element's common part, change it and
 * put it back, so the element passed in stays as it was.
 */
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"

#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <stdexcept>

namespace vantiro {

namespace EditorTest {

namespace {
// Each call returns a new factory with its own counters and a fixed clock, so a shape does not
// depend on how many were built before it.
ElementFactory handleSupportFactory() {
    return ElementFactory(ElementProviders{FixedProviders::countingIDs("made-"),
                                           FixedProviders::fixedClock(5000), FixedProviders::counting(1)});
}

// The factory assigns identifiers of its own, so the test's identifier has to replace the
// generated one afterwards.
Element handleSupportRenamed(const Element& element, const std::string& identifier) {
    ElementCommon common = element.common();
    common.id = id(identifier);
    return element.withCommon(std::move(common));
}
} // namespace

Element linearThrough(const std::string& identifier, const std::vector<Point>& points,
                      const LinearOptions& options) {
    ElementFactoryOptions factoryOptions;
    factoryOptions.locked = options.locked;
    // The style is rebuilt from the defaults with only the stroke width and roundness replaced;
    // without the curved option the roundness stays empty.
    const ElementStyle base = ElementStyle::defaults();
    std::optional<ElementRoundness> roundness;
    if (options.curved)
        roundness = ElementRoundness{OpenInteger{2}, std::nullopt, JSONObject()};
    factoryOptions.style = *ElementStyle::make(base.strokeColor(), base.backgroundColor(), base.fillStyle(),
                                               *Scalar::make(options.strokeWidth), base.strokeStyle(),
                                               base.roughness(), roundness, base.opacity());
    ElementFactory::LinearContent content;
    content.points = points;
    const ElementFactory factory = handleSupportFactory();
    auto made = options.arrow ? factory.makeArrow(content, factoryOptions)
                              : factory.makeLine(content, factoryOptions);
    // A refused shape is a mistake in the test's input, so it throws here instead of handing on an
    // empty result.
    if (!made)
        throw std::logic_error("test line refused");
    return handleSupportRenamed(*made, identifier);
}

Element inkThrough(const std::string& identifier, const std::vector<Point>& points) {
    std::vector<InkSample> samples;
    for (const Point& point : points)
        samples.push_back(*InkSample::make(point, std::nullopt));
    ElementFactory::FreeDrawContent content;
    // The points form a single free segment in the order given. The samples carry nothing besides
    // their point, and simulatePressure is switched on.
    content.samples = InkPath{{*InkSegment::make(InkSegmentKind::free, std::move(samples))}};
    content.simulatePressure = true;
    auto made = handleSupportFactory().makeFreeDraw(content, ElementFactoryOptions{});
    if (!made)
        throw std::logic_error("test ink refused");
    return handleSupportRenamed(*made, identifier);
}

Element withStrokeWidth(const Element& element, double width) {
    ElementCommon common = element.common();
    // This refers to the very style being replaced; the new one is built completely before the
    // assignment, so the old values are still intact when read.
    const ElementStyle& style = common.style;
    common.style = *ElementStyle::make(style.strokeColor(), style.backgroundColor(), style.fillStyle(),
                                       *Scalar::make(width), style.strokeStyle(), style.roughness(),
                                       style.roundness(), style.opacity());
    return element.withCommon(std::move(common));
}

Element withGeometry(const Element& element, double x, double y, double width, double height, double angle) {
    ElementCommon common = element.common();
    // Frame and angle are replaced together, so an angle the element already had is lost unless
    // the caller passes it again.
    common.geometry = ElementGeometry{*Rect::make(x, y, width, height), *Angle::make(angle)};
    return element.withCommon(std::move(common));
}

ViewportTransform zoomedTransform(double zoom, double originX, double originY) {
    // The zoom comes first in this function but last in viewport. The canvas measures 800 by 600,
    // as in the gesture harness.
    return ViewportTransform(viewport(originX, originY, zoom), metrics(0, 0, 800, 600));
}

} // namespace EditorTest

} // namespace vantiro
