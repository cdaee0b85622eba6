/*
 * Builds arrows and lines through the element factory, so that tests get elements it has accepted,
 * then gives them the identifiers the tests look them up by. A valid binding takes two steps:
 * orbitBinding on the arrow's side and namingArrow on the target's. Neither checks that the other
 * was done, so a test can leave one out on purpose.
 */
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"

#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <stdexcept>

namespace vantiro {

namespace EditorTest {

// The fixed point is a fraction of the target's frame: (1.0, 0.5) on a 100 by 100 box at the
// origin means (100, 50).
ElementBinding orbitBinding(const std::string& target, double fx, double fy) {
    return ElementBinding{id(target),    std::nullopt,        std::nullopt,
                          point(fx, fy), OpenString{"orbit"}, JSONObject()};
}

Element arrowBetween(const std::string& identifier, Point start, Point end,
                     std::optional<ElementBinding> startBinding, std::optional<ElementBinding> endBinding,
                     bool isLine) {
    const ElementFactory factory(FixedProviders::deterministic());
    ElementFactory::LinearContent content;
    content.points = {start, end};
    content.startBinding = std::move(startBinding);
    content.endBinding = std::move(endBinding);
    const auto made = isLine ? factory.makeLine(content, {}) : factory.makeArrow(content, {});
    // An empty result would be undefined behaviour to dereference below, so a refusal ends the
    // test with an exception.
    if (!made)
        throw std::logic_error("test arrow refused");
    ElementCommon common = made->common();
    common.id = id(identifier);
    return made->withCommon(std::move(common));
}

Element arrowThrough(const std::string& identifier, std::vector<Point> points, bool rounded) {
    const ElementFactory factory(FixedProviders::deterministic());
    ElementFactory::LinearContent content;
    content.points = std::move(points);
    ElementFactoryOptions options;
    // The style is rebuilt from the default values so that roundness alone differs from the
    // unrounded arrow.
    if (rounded) {
        const ElementStyle plain = ElementStyle::defaults();
        options.style = *ElementStyle::make(plain.strokeColor(), plain.backgroundColor(), plain.fillStyle(),
                                            plain.strokeWidth(), plain.strokeStyle(), plain.roughness(),
                                            ElementRoundness{OpenInteger{2}, std::nullopt, JSONObject()},
                                            plain.opacity());
    }
    const auto made = factory.makeArrow(content, options);
    if (!made)
        throw std::logic_error("test arrow refused");
    ElementCommon common = made->common();
    common.id = id(identifier);
    return made->withCommon(std::move(common));
}

Element namingArrow(const Element& target, const std::string& arrowIdentifier) {
    ElementCommon changed = target.common();
    // Earlier back-references are kept; an element without a list starts from an empty one.
    std::vector<BoundElement> bound =
        changed.relationships.boundElements.value_or(std::vector<BoundElement>{});
    bound.push_back(BoundElement{id(arrowIdentifier), OpenString{"arrow"}, JSONObject()});
    changed.relationships.boundElements = std::move(bound);
    return target.withCommon(std::move(changed));
}

} // namespace EditorTest

} // namespace vantiro
