// Small builders for the relationship tests: elements of every kind with just
// the fields the binding and label rules read, bindings and back-references,
// and counting providers.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "tests/Common/ElementRecords.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace BindingFixtures {

// Dereferences the result of make without checking it, as point, rect, radians and eid do too, so
// tests must pass only values that make accepts.
inline Scalar scalar(double value) {
    return *Scalar::make(value);
}
inline Point point(double x, double y) {
    return *Point::make(x, y);
}
inline Rect rect(double x, double y, double w, double h) {
    return *Rect::make(x, y, w, h);
}
inline Angle radians(double value) {
    return *Angle::make(value);
}
inline ElementID eid(const std::string& text) {
    return *ElementID::fromRawValue(text);
}

// A back-reference as a shape stores it for an arrow bound to it. Nothing checks that the
// identifier belongs to an arrow, or to an element at all, and forEachLinkage relies on that to
// build stale entries.
inline BoundElement arrowEntry(const std::string& id) {
    return BoundElement{eid(id), OpenString{"arrow"}, {}};
}
inline BoundElement textEntry(const std::string& id) {
    return BoundElement{eid(id), OpenString{"text"}, {}};
}
inline BoundElement entry(const std::string& id, const std::string& type) {
    return BoundElement{eid(id), OpenString{type}, {}};
}

// Leaving out the fixed point stores a default Point, not an absent one; pass std::nullopt for a
// binding without a fixed point. The mode is stored only when given.
inline ElementBinding binding(const std::string& target, std::optional<Point> fixedPoint = Point{},
                              std::optional<std::string> mode = std::nullopt) {
    std::optional<OpenString> storedMode;
    if (mode)
        storedMode = OpenString{*mode};
    return ElementBinding{eid(target), std::nullopt, std::nullopt, fixedPoint, storedMode, {}};
}

// ElementStyle::make takes the whole set of values, so the defaults are copied over one by one and
// only the stroke width differs.
inline ElementStyle styleWithStroke(double strokeWidth) {
    const ElementStyle base = ElementStyle::defaults();
    return *ElementStyle::make(base.strokeColor(), base.backgroundColor(), base.fillStyle(),
                               scalar(strokeWidth), base.strokeStyle(), base.roughness(), base.roundness(),
                               base.opacity());
}

// The fixed version, nonce and update time give tests a known start: one repair takes version 1 to
// 2, and the counting clock's first answer, 5001, cannot be mistaken for 1000.
inline ElementCommon common(const std::string& id, Rect frame, double angle = 0) {
    return TestElements::common(eid(id), {.geometry = ElementGeometry{frame, radians(angle)},
                                          .seed = 7,
                                          .version = 1,
                                          .versionNonce = 11,
                                          .updated = 1000});
}

// An absent list of bound elements is passed on as absent, which is not the same stored state as
// an empty list.
inline Element shape(ElementKind kind, const std::string& id, Rect frame, double angle = 0,
                     std::optional<std::vector<BoundElement>> boundElements = std::nullopt) {
    ElementCommon made = common(id, frame, angle);
    made.relationships.boundElements = std::move(boundElements);
    return Element(std::move(made), std::move(kind), {});
}

inline Element rectangle(const std::string& id, double x, double y, double w, double h,
                         std::optional<std::vector<BoundElement>> boundElements = std::nullopt) {
    return shape(ElementKind::rectangle(), id, rect(x, y, w, h), 0, std::move(boundElements));
}

// A two-point line or arrow through the given scene points, unrotated, with its
// frame the points' bounds.
inline Element linear(LinearElementType type, const std::string& id, std::vector<Point> scenePoints,
                      std::optional<ElementBinding> start = std::nullopt,
                      std::optional<ElementBinding> end = std::nullopt) {
    // The frame comes first because the stored points are relative to its corner. For an arrow
    // from (-6, 50) to (-200, 50) the corner is (-200, 50), so the local points are (194, 0) and
    // (0, 0); the first one need not be the origin.
    const Rect frame = *Rect::boundingPoints(scenePoints);
    std::vector<Point> local;
    for (const Point& p : scenePoints)
        local.push_back(point(p.x.value() - frame.minX().value(), p.y.value() - frame.minY().value()));
    LinearElement payload = *LinearElement::make(type, std::move(local), std::nullopt, std::nullopt,
                                                 std::move(start), std::move(end), std::nullopt, {});
    return Element(common(id, frame), ElementKind::linear(std::move(payload)), {});
}

// Binding an end sets only the arrow's side of the relationship. The target's back-reference has
// to be given separately, through its bound elements.
inline Element arrow(const std::string& id, Point from, Point to,
                     std::optional<ElementBinding> start = std::nullopt,
                     std::optional<ElementBinding> end = std::nullopt) {
    return linear(LinearElementType::arrow, id, {from, to}, std::move(start), std::move(end));
}

// A line accepts bindings just as an arrow does, so that tests can show which rules pass over
// bound lines.
inline Element line(const std::string& id, Point from, Point to,
                    std::optional<ElementBinding> start = std::nullopt,
                    std::optional<ElementBinding> end = std::nullopt) {
    return linear(LinearElementType::line, id, {from, to}, std::move(start), std::move(end));
}

// With a container identifier the text is a label of that container; without one it stands alone.
// The container's own entry for the text is not made here.
inline Element text(const std::string& id, Rect frame, std::optional<std::string> containerID = std::nullopt,
                    TextAlign horizontal = TextAlign::Kind::left,
                    VerticalAlign vertical = VerticalAlign::Kind::top) {
    std::optional<ElementID> container;
    if (containerID)
        container = eid(*containerID);
    // The font size of 20 is what BoundTextLabel::from is expected to read back from this text.
    TextElement payload = *TextElement::make("label", "label", scalar(20), OpenInteger(1), horizontal,
                                             vertical, scalar(1.25), container, scalar(18), false, {});
    return Element(common(id, frame), ElementKind::text(std::move(payload)), {});
}

// The two samples at (0, 0) and (5, 5) span just the 5 by 5 frame given below.
inline Element freeDraw(const std::string& id) {
    const InkSegment segment =
        *InkSegment::make(InkSegmentKind::free, {*InkSample::make(point(0, 0), std::nullopt),
                                                 *InkSample::make(point(5, 5), std::nullopt)});
    FreeDrawElement payload =
        *FreeDrawElement::make(InkPath{{segment}}, true, FreeDrawStrokeOptions::defaults(), {});
    return Element(common(id, rect(0, 0, 5, 5)), ElementKind::freeDraw(std::move(payload)), {});
}

inline Element unsupported(const std::string& id) {
    return Element(common(id, rect(0, 0, 5, 5)),
                   ElementKind::unsupported(UnsupportedElement{"frame", {}, std::nullopt}), {});
}

// The element with a change made to its common fields, as a test sets up a
// state.
template <class Change> Element changed(const Element& element, Change change) {
    // The change works on a copy of the common fields, so the element passed in keeps its state
    // and can be compared with the result.
    ElementCommon next = element.common();
    change(next);
    return element.withCommon(std::move(next));
}

inline Element withBoundElements(const Element& element, std::optional<std::vector<BoundElement>> entries) {
    // The list is replaced as a whole, not added to. It is moved out of the capture, which works
    // because changed calls the lambda once.
    return changed(element, [&](ElementCommon& c) { c.relationships.boundElements = std::move(entries); });
}

inline Element movedTo(const Element& element, double x, double y) {
    // The coordinates are the frame's new corner, not a distance: movedTo(r, 20, 0) shifts r by 20
    // only because it stood at 0. Size and angle stay, and the points of a line or arrow move
    // along, being relative to the frame.
    return changed(element, [&](ElementCommon& c) {
        c.geometry.frame = rect(x, y, c.geometry.frame.width().value(), c.geometry.frame.height().value());
    });
}

// Providers that count their calls: the clock and the random source each count
// up from their start.
struct CountingProviders {
    // The counters are shared, so every provider handed out, and every copy of this struct, adds
    // to the same totals even though the methods are const.
    std::shared_ptr<std::int64_t> clockCalls = std::make_shared<std::int64_t>(0);
    std::shared_ptr<std::int64_t> randomCalls = std::make_shared<std::int64_t>(0);

    ClockProvider clock() const {
        // Counts up before answering, so the first reading is 5001; the random source likewise
        // starts with 901.
        return ClockProvider([calls = clockCalls] { return 5000 + ++*calls; });
    }
    RandomProvider random() const {
        return RandomProvider([calls = randomCalls] { return 900 + ++*calls; });
    }
    ElementProviders providers() const {
        // The identifier provider is not counted and gives the same identifier each time, so it
        // suits only code that creates no elements.
        return ElementProviders{ElementIDProvider([] { return eid("unused"); }), clock(), random()};
    }
    // Zero means that neither the clock nor the random source was asked.
    std::int64_t calls() const { return *clockCalls + *randomCalls; }
};

} // namespace BindingFixtures

} // namespace vantiro
