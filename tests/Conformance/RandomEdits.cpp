/*
 * Builds elements and edits out of random draws, leaving construction to ElementFactory and most
 * edits to ElementEdits. newElement draws its shape about a given point, which near can supply
 * from a snapshot, and shares style with restyle. Each edit takes the element by const reference
 * and returns either a resulting element or an ElementMutationError. Fields without a model edit
 * go through relocked and relinked, which change a copy of the common fields and hand it to
 * restamped for the new version. What is drawn often depends on earlier draws, so adding, removing
 * or reordering a draw changes what follows from the same random sequence.
 */
#include "RandomEdits.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Element/Resize/ElementResize.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace vantiro {

namespace Conformance::RandomEdits {

namespace {

Rect randomFrame(Random& random, Point near) {
    const double x = random.coordinate(500);
    const double y = random.coordinate(500);
    return *Rect::make(x + near.x.value(), y + near.y.value(), random.positive(200), random.positive(150));
}

Point randomPoint(Random& random, Point near) {
    // The two draws stand in statements of their own because C++ leaves the order in which
    // function arguments are evaluated open; inside the call, x and y could swap values between
    // compilers.
    const double x = random.coordinate(500);
    const double y = random.coordinate(500);
    return *Point::make(x + near.x.value(), y + near.y.value());
}

} // namespace

ElementStyle style(Random& random) {
    const std::vector<std::string> colors{"#1e1e1e", "#e03131", "transparent", "#fff", "odd colour"};
    const std::vector<std::string> fills{"solid", "hachure", "cross-hatch", "zigzag", "dots"};
    const std::vector<std::string> strokes{"solid", "dashed", "dotted", "wavy"};
    std::optional<ElementRoundness> roundness;
    if (random.chance(1, 3))
        roundness = ElementRoundness{OpenInteger{random.between(1, 3)}, std::nullopt, JSONObject()};
    // The stroke width runs from 0 to 4 in half steps: a draw of 3 gives 1.5. The cast to double
    // must come before the division, or the halves would be cut off.
    return *ElementStyle::make(ColorString{random.pick(colors)}, ColorString{random.pick(colors)},
                               FillStyle::fromRawString(random.pick(fills)),
                               *Scalar::make(static_cast<double>(random.between(0, 8)) / 2),
                               StrokeStyle::fromRawString(random.pick(strokes)),
                               OpenInteger{random.between(0, 2)}, roundness,
                               *Opacity::make(*Scalar::make(static_cast<double>(random.between(0, 100)))));
}

// Starts from a binding that holds only its target and fills the optional fields independently, so
// bare and partly filled bindings both occur. Focus falls between -1 and 1 in tenths, the gap on
// whole numbers from 0 to 12.
ElementBinding binding(Random& random, const ElementID& target) {
    ElementBinding result{target, std::nullopt, std::nullopt, std::nullopt, std::nullopt, JSONObject()};
    if (random.chance(2, 3))
        result.focus = Scalar::make(static_cast<double>(random.between(-10, 10)) / 10);
    if (random.chance(2, 3))
        result.gap = Scalar::make(static_cast<double>(random.between(0, 12)));
    // Both coordinates of the fixed point are fractions from 0 to 1 in tenths. A mode is drawn
    // only inside this branch, so a binding from here never has a mode without a fixed point.
    if (random.chance(1, 3)) {
        result.fixedPoint = Point::make(static_cast<double>(random.between(0, 10)) / 10,
                                        static_cast<double>(random.between(0, 10)) / 10);
        if (random.chance(1, 2))
            result.mode = OpenString{random.chance(1, 2) ? "inside" : "orbit"};
    }
    return result;
}

Point near(const SceneSnapshot& snapshot) {
    if (snapshot.elements.empty())
        return Point::zero();
    // The first element alone stands for the whole drawing; the others are not looked at.
    const Point origin = snapshot.elements[0].common().geometry.frame.origin();
    // Both axes must lie under the limit for the origin to be used. A first element at (250000.4,
    // 12) fails on x alone, and the result is then (250000, 12), not zero on the axis that was
    // near.
    if (std::abs(origin.x.value()) < 100000 && std::abs(origin.y.value()) < 100000)
        return Point::zero();
    return *Point::make(std::round(origin.x.value()), std::round(origin.y.value()));
}

Element newElement(Random& random, const ElementProviders& providers, Point near) {
    const ElementFactory factory(providers);
    ElementFactoryOptions options;
    options.style = style(random);
    if (random.chance(1, 4))
        options.angle = *Angle::make(random.coordinate(3.0));
    if (random.chance(1, 5))
        options.extraProperties = JSONObject({{"x-keep-new", JSONValue::string("from the editor")}});
    // Stays empty when the factory refuses a line, arrow, text or stroke; the fallback after the
    // switch relies on that.
    std::optional<Element> made;
    switch (random.below(8)) {
    case 0:
        made = factory.makeRectangle(randomFrame(random, near), options);
        break;
    case 1:
        made = factory.makeEllipse(randomFrame(random, near), options);
        break;
    case 2:
        made = factory.makeDiamond(randomFrame(random, near), options);
        break;
    case 3:
        made = factory.makeTriangle(randomFrame(random, near), options);
        break;
    // Two of the eight values lead here, so lines and arrows together come up twice as often as
    // any other single case.
    case 4:
    case 5: {
        ElementFactory::LinearContent content;
        content.points = {randomPoint(random, near), randomPoint(random, near)};
        if (random.chance(1, 4))
            content.points.push_back(randomPoint(random, near));
        if (random.chance(1, 2))
            content.endArrowhead = Arrowhead::fromRawString("arrow");
        // This point is drawn on its own and need not match any of the content's points.
        if (random.chance(1, 4))
            content.lastCommittedPoint = randomPoint(random, near);
        // The content is complete before the kind is chosen, so a plain line can be asked for with
        // an end arrowhead too.
        auto linear =
            random.chance(2, 3) ? factory.makeArrow(content, options) : factory.makeLine(content, options);
        if (linear)
            made = *linear;
        break;
    }
    case 6: {
        // The text starts without a container and is empty about half the time, so the empty
        // string is exercised as well. Font size and line height are left unset for the factory to
        // deal with.
        ElementFactory::TextContent content{
            .frame = randomFrame(random, near),
            .text = random.chance(1, 2) ? "new text" : "",
            .originalText = std::nullopt,
            .fontSize = std::nullopt,
            .fontFamily = OpenInteger{random.between(1, 5)},
            .textAlign = TextAlign::fromRawString("left"),
            .verticalAlign = VerticalAlign::fromRawString("top"),
            .lineHeight = std::nullopt,
            .containerID = std::nullopt,
            .baseline = *Scalar::make(18),
            .autoResize = false,
            .extraProperties = JSONObject(),
        };
        auto text = factory.makeText(content, options);
        if (text)
            made = *text;
        break;
    }
    // Only the value 7 arrives here. The samples scatter about one start point rather than about
    // near, which keeps the stroke together, and none of them carries a pressure.
    default: {
        ElementFactory::FreeDrawContent content;
        std::vector<InkSample> samples;
        const Point start = randomPoint(random, near);
        const std::int64_t count = random.between(1, 5);
        // The condition groups as (count == 5 and the chance) ? 1500 : count. The chance is drawn
        // only when count is 5, so about one stroke in forty is a long one of 1500 samples and the
        // rest have one to five.
        for (std::int64_t k = count == 5 && random.chance(1, 8) ? 1500 : count; k > 0; --k)
            samples.push_back(*InkSample::make(*Point::make(start.x.value() + random.coordinate(40),
                                                            start.y.value() + random.coordinate(40)),
                                               std::nullopt));
        content.samples = InkPath{{*InkSegment::make(InkSegmentKind::free, samples)}};
        content.simulatePressure = true;
        auto ink = factory.makeFreeDraw(content, options);
        if (ink)
            made = *ink;
        break;
    }
    }
    // Callers get an element in any case: a refused one is replaced by a rectangle with the same
    // options, at the cost of further draws for its frame.
    if (!made)
        made = factory.makeRectangle(randomFrame(random, near), options);
    return *made;
}

std::expected<Element, ElementMutationError> translate(Random& random, const Element& element,
                                                       const ElementProviders& providers) {
    // Each axis is held still one time in six, so moves along a single axis occur, and about one
    // in thirty-six is a move by nothing.
    const double dx = random.chance(1, 6) ? 0.0 : random.coordinate(80);
    const double dy = random.chance(1, 6) ? 0.0 : random.coordinate(80);
    return ElementEdits::translated(element, *Vector::make(dx, dy), providers);
}

std::expected<Element, ElementMutationError> rotate(Random& random, const Element& element,
                                                    const ElementProviders& providers) {
    // One time in five the element's present angle is asked for again, which tests a rotation that
    // changes nothing.
    const double angle =
        random.chance(1, 5) ? element.common().geometry.angle.radians().value() : random.coordinate(7.0);
    return ElementEdits::rotated(element, *Angle::make(angle), providers);
}

std::expected<Element, ElementMutationError> restyle(Random& random, const Element& element,
                                                     const ElementProviders& providers) {
    return ElementEdits::replacingStyle(element, style(random), providers);
}

const std::vector<std::string>& worldTexts() {
    // Being static, the list is built once and the returned reference stays valid after the call.
    static const std::vector<std::string> texts{"cafe\u0301 cre\u0300me",
                                                "café crème",
                                                "\u56f3\u5f62\u306e\u30e9\u30d9\u30eb",
                                                "\U0001F469\U0001F3FD\u200D\U0001F4BB \U0001F389",
                                                "\u0645\u0631\u062D\u0628\u0627 world",
                                                "\u05E9\u05DC\u05D5\u05DD",
                                                "A\u030A\u0301",
                                                "\uFF21\uFF22\uFF23"};
    return texts;
}

namespace {

// The version rule for the common fields the model has no edit for.
std::expected<Element, ElementMutationError> restamped(const Element& element, ElementCommon common,
                                                       const ElementProviders& providers) {
    if (element.kind().asUnsupported() != nullptr)
        return std::unexpected(ElementMutationError::unsupportedElement);
    // This comes before the overflow check, so an unchanged element at the highest version is
    // returned as it is instead of failing. It also means that the caller must leave version,
    // nonce and time in its copy alone, or the copy would count as changed.
    if (common == element.common())
        return element;
    if (element.common().version == std::numeric_limits<std::int64_t>::max())
        return std::unexpected(ElementMutationError::versionOverflow);
    // Counted from the element and not from the edited copy: version 3 becomes 4. The check above
    // keeps this signed addition from overflowing, which would be undefined behaviour.
    common.version = element.common().version + 1;
    common.versionNonce = providers.random.nextInt();
    common.updated = providers.clock.now();
    return element.withCommon(std::move(common));
}

} // namespace

std::expected<Element, ElementMutationError> relocked(const Element& element,
                                                      const ElementProviders& providers) {
    ElementCommon common = element.common();
    // A flip always differs from the old value, so restamped never takes its unchanged path here;
    // locking and unlocking again raises the version by two.
    common.locked = !common.locked;
    return restamped(element, std::move(common), providers);
}

std::expected<Element, ElementMutationError> relinked(Random& random, const Element& element,
                                                      const ElementProviders& providers) {
    ElementCommon common = element.common();
    // About half the calls leave the link alone, one in eight clears it and three in eight set a
    // new one. Clearing a link that is already absent changes nothing.
    if (random.chance(1, 2))
        common.link = random.chance(1, 4)
                          ? std::nullopt
                          : std::optional<std::string>("https://example.org/" + random.pick(worldTexts()));
    if (random.chance(2, 3)) {
        // The new data starts empty and takes over just the marker, so every other key the element
        // had is dropped, an earlier note included.
        JSONObject data;
        if (common.customData)
            if (const JSONValue* marker = (*common.customData)["com.vantiro.mac"])
                data.setValue(*marker, "com.vantiro.mac");
        if (random.chance(3, 4))
            data.setValue(JSONValue::string(random.pick(worldTexts())), "note");
        // Empty data is stored either as an empty object or as no object, so both forms get
        // exercised; data with entries is always kept.
        common.customData =
            data.empty() && random.chance(1, 2) ? std::nullopt : std::optional<JSONObject>(data);
    }
    return restamped(element, std::move(common), providers);
}

std::expected<Element, ElementMutationError> retexted(Random& random, const Element& element,
                                                      const ElementProviders& providers) {
    const TextElement* text = element.kind().asText();
    // An element that is not a text is still sent to the model with fixed metrics, so that the
    // model's own answer for the wrong kind is what the caller sees.
    if (text == nullptr)
        return ElementEdits::applyingTextMetrics(
            element,
            *TextElement::make("", "", *Scalar::make(20), OpenInteger{5}, TextAlign::fromRawString("left"),
                               VerticalAlign::fromRawString("top"), *Scalar::make(1.25), std::nullopt,
                               *Scalar::make(0), true, JSONObject()),
            std::nullopt, providers);
    // Each field starts from the text's present value and is replaced only by chance, so one edit
    // may change several fields or none.
    std::string content = text->text();
    if (random.chance(1, 2))
        content = random.chance(2, 3) ? random.pick(worldTexts()) : std::string("plain text");
    Scalar size = text->fontSize();
    if (random.chance(1, 3))
        size = *Scalar::make(random.pick(std::vector<double>{12, 16, 20, 28, 36, 72.5}));
    OpenInteger family = text->fontFamily();
    if (random.chance(1, 3))
        family = OpenInteger{random.between(1, 9)};
    TextAlign align = text->textAlign();
    if (random.chance(1, 2))
        align = TextAlign::fromRawString(
            random.pick(std::vector<std::string>{"left", "center", "right", "justify"}));
    VerticalAlign vertical = text->verticalAlign();
    if (random.chance(1, 2))
        vertical = VerticalAlign::fromRawString(
            random.pick(std::vector<std::string>{"top", "middle", "bottom", "x"}));
    // One time in three the old original text stays beside content that may be new, so the two can
    // differ; otherwise both are the content. Line height, container, baseline and auto-resize are
    // carried over.
    auto metrics = TextElement::make(content, random.chance(1, 3) ? text->originalText() : content, size,
                                     family, align, vertical, text->lineHeight(), text->containerID(),
                                     text->baseline(), text->autoResize(), JSONObject());
    std::optional<ElementGeometry> geometry;
    // A new frame keeps the top left corner and the angle and changes only width and height.
    // Without one, the empty optional is passed on.
    if (random.chance(1, 2)) {
        const Rect& frame = element.common().geometry.frame;
        geometry = ElementGeometry{*Rect::make(frame.minX().value(), frame.minY().value(),
                                               random.positive(200), random.positive(80)),
                                   element.common().geometry.angle};
    }
    return ElementEdits::applyingTextMetrics(element, *metrics, geometry, providers);
}

std::expected<Element, ElementMutationError> resized(Random& random, const Element& element,
                                                     const ElementProviders& providers) {
    const ElementGeometry& geometry = element.common().geometry;
    // Factors run from 0.1 to 4.0 in tenths, a draw of 25 giving 2.5. Starting at 1 keeps zero and
    // negative factors out, so nothing collapses or flips.
    const Scalar sx = *Scalar::make(static_cast<double>(random.between(1, 40)) / 10);
    if (random.chance(1, 2)) {
        const Point centre = *geometry.frame.center();
        const Point about = random.chance(1, 2) ? geometry.frame.origin()
                                                : *Point::make(centre.x.value() + random.coordinate(100),
                                                               centre.y.value() + random.coordinate(100));
        return ElementEdits::scaled(element, sx, about, providers);
    }
    const Scalar sy = *Scalar::make(static_cast<double>(random.between(1, 40)) / 10);
    return ElementEdits::resized(element, geometry, sx, sy, geometry.frame.origin(), providers);
}

std::vector<std::size_t> choose(Random& random, const std::vector<std::size_t>& from, std::size_t count) {
    // The set drops repeats and sorts, so the result comes back in ascending order, not in the
    // order drawn.
    std::set<std::size_t> chosen;
    if (from.empty())
        return {};
    // The limit on tries ends the loop when the list has fewer distinct positions than asked for:
    // from {2, 5} with a count of 3, nine draws are made and at most two positions returned.
    // Repeated draws can also leave the result short when the list is long enough, so callers must
    // check its size.
    for (std::size_t tries = 0; tries < count * 3 && chosen.size() < count; ++tries)
        chosen.insert(random.pick(from));
    return {chosen.begin(), chosen.end()};
}

} // namespace Conformance::RandomEdits

} // namespace vantiro
