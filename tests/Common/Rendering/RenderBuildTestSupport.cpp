/*
 * Builds small model elements for rendering tests and unwraps rendering results. The builders go
 * through element, which fills the common fields with fixed values, while deleted and boundTo
 * return a changed copy of a finished element. Results of the make calls are mostly dereferenced
 * unchecked, so arguments must be ones the model accepts. mixedScene combines the builders into a
 * scene of any size.
 */
#include "tests/Common/Rendering/RenderBuildTestSupport.hpp"

#include "DrawModel/Element/Payloads/LinearElement.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantiro::BuildTest {

// Colours go in as plain strings and are not parsed here, which lets mixedScene use the stroke
// "nope". An unset roundness stays absent.
ElementStyle styled(const Styling& styling) {
    std::optional<ElementRoundness> roundness;
    if (styling.roundness)
        roundness = ElementRoundness{OpenInteger{*styling.roundness}, std::nullopt, {}};
    return *ElementStyle::make(ColorString{styling.stroke}, ColorString{styling.background},
                               FillStyle::fromRawString(styling.fill), *Scalar::make(styling.width),
                               StrokeStyle::fromRawString(styling.strokeStyle), OpenInteger{1}, roundness,
                               *Opacity::make(*Scalar::make(styling.opacity)));
}

Rect rect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}

Point point(double x, double y) {
    return *Point::make(x, y);
}

ElementID idOf(std::string_view id) {
    return *ElementID::fromRawValue(std::string(id));
}

// Seed, version and nonce are fixed, so elements built from equal arguments do not differ in them.
// The frame is taken as given, even where a payload has points or text of its own.
Element element(std::string id, ElementKind kind, Rect frame, const Styling& styling, double angle) {
    ElementCommon common{.id = idOf(id),
                         .index = std::nullopt,
                         .geometry = ElementGeometry{frame, *Angle::make(angle)},
                         .style = styled(styling),
                         .seed = 7,
                         .version = 3,
                         .versionNonce = 11,
                         .updated = 0,
                         .relationships = ElementRelationships::empty(),
                         .customData = std::nullopt,
                         .link = std::nullopt};
    return Element(std::move(common), std::move(kind), JSONObject{});
}

// The ID is always "shape", so a scene that needs distinct IDs should call element instead.
Element shape(ElementKind kind, const Styling& styling, Rect frame) {
    return element("shape", std::move(kind), frame, styling);
}

Element text(std::string id, std::string content, Rect frame, std::int64_t family, const Styling& styling,
             std::optional<ElementID> container, double fontSize) {
    // The content is passed twice, so both strings start out equal. The scalar after the container
    // follows the font size: 20 gives 18.
    TextElement payload =
        *TextElement::make(content, content, *Scalar::make(fontSize), OpenInteger{family},
                           TextAlign::Kind::left, VerticalAlign::Kind::top, *Scalar::make(1.25),
                           std::move(container), *Scalar::make(fontSize * 0.9), false, JSONObject{});
    return element(std::move(id), ElementKind::text(std::move(payload)), frame, styling);
}

Element linear(std::string id, std::vector<Point> points, std::optional<std::string_view> start,
               std::optional<std::string_view> end, const Styling& styling, Rect frame) {
    // The result is an arrow even with no heads; an end without a name stays empty.
    std::optional<Arrowhead> startHead, endHead;
    if (start)
        startHead = Arrowhead::fromRawString(*start);
    if (end)
        endHead = Arrowhead::fromRawString(*end);
    LinearElement payload =
        *LinearElement::make(LinearElementType::arrow, std::move(points), startHead, endHead, std::nullopt,
                             std::nullopt, std::nullopt, JSONObject{});
    return element(std::move(id), ElementKind::linear(std::move(payload)), frame, styling);
}

Element ink(std::string id, std::vector<Point> points, std::string_view variability, const Styling& styling,
            bool simulatePressure) {
    std::vector<InkSample> samples;
    // Simulated pressure means samples without any pressure; otherwise each gets 0.5. The same
    // flag goes to the payload below, so the two agree.
    for (Point p : points)
        samples.push_back(*InkSample::make(p, simulatePressure ? std::nullopt : Scalar::make(0.5)));
    InkPath path{{*InkSegment::make(InkSegmentKind::free, std::move(samples))}};
    FreeDrawStrokeOptions options = *FreeDrawStrokeOptions::make(
        FreeDrawVariability::fromRawValue(std::string(variability)), *Scalar::make(0.5), JSONObject{});
    FreeDrawElement payload =
        *FreeDrawElement::make(std::move(path), simulatePressure, options, JSONObject{});
    return element(std::move(id), ElementKind::freeDraw(std::move(payload)), rect(0, 0, 100, 100), styling);
}

Element unsupported(std::string id, std::string type, std::optional<Rect> bounds) {
    // The payload's bounds may be absent or differ from the element's own frame, which is fixed at
    // (5, 5) with size 60 by 40.
    UnsupportedElement payload{type, JSONObject{}, bounds};
    Styling loud;
    loud.stroke = "#ff0000";
    loud.background = "#00ff00";
    loud.opacity = 10;
    return element(std::move(id), ElementKind::unsupported(std::move(payload)), rect(5, 5, 60, 40), loud);
}

Element deleted(const Element& source) {
    ElementCommon common = source.common();
    common.isDeleted = true;
    return source.withCommon(std::move(common));
}

// Replaces any earlier bound elements with this one label. It sets one direction only; the label
// must name the container itself.
Element boundTo(const Element& container, const std::string& labelID) {
    ElementCommon common = container.common();
    common.relationships.boundElements = std::vector<BoundElement>{{idOf(labelID), OpenString{"text"}, {}}};
    return container.withCommon(std::move(common));
}

// ADD_FAILURE only records the failure and carries on, and there is no element to return a
// reference to, so the abort ends the whole test process.
const RenderElement& rendered(const RenderElementOutcome& outcome) {
    const RenderElement* element = outcome.asRendered();
    if (element == nullptr) {
        ADD_FAILURE() << "the element was omitted";
        std::abort();
    }
    return *element;
}

const RenderPathPrimitive& pathAt(const RenderElement& element, std::size_t index) {
    // The range test comes first, so an index past the end is never read.
    if (index >= element.primitives.size() || element.primitives[index].asPath() == nullptr) {
        ADD_FAILURE() << "no path primitive at " << index;
        std::abort();
    }
    return *element.primitives[index].asPath();
}

// Each copy adds nine elements, with the copy number in their IDs to keep them unique; zero copies
// give an empty scene. Boxes and ovals move 300 to the right per copy, while lines, labels and ink
// keep their frames.
std::vector<Element> mixedScene(int copies) {
    std::vector<Element> elements;
    for (int copy = 0; copy < copies; ++copy) {
        const std::string n = std::to_string(copy);
        const double x = 300.0 * copy;
        elements.push_back(element("box" + n, ElementKind::rectangle(), rect(x, 0, 100, 50)));
        elements.push_back(
            element("oval" + n, ElementKind::ellipse(), rect(x, 60, 80, 40), {.stroke = "nope"}));
        // The line and its label name each other: boundTo gives the line the label's ID, and the
        // label takes the line as its container. Both must use the same suffix.
        elements.push_back(
            boundTo(linear("line" + n, {point(0, 0), point(200, 0)}, std::nullopt, "triangle"), "label" + n));
        elements.push_back(text("label" + n, "go", rect(80, -10, 40, 20), 9, {}, idOf("line" + n)));
        elements.push_back(text("words" + n, "Hello there " + n, rect(x, 120, 90, 60)));
        elements.push_back(ink("ink" + n, {point(0, 0), point(10, 5), point(20, 0), point(30, 8 + copy)}));
        elements.push_back(unsupported("frameless" + n, "iframe", std::nullopt));
        elements.push_back(deleted(element("gone" + n, ElementKind::diamond(), rect(x, 0, 10, 10))));
        elements.push_back(unsupported("embed" + n, "embeddable", rect(x, 200, 60, 40)));
    }
    return elements;
}

} // namespace vantiro::BuildTest
