// Small builders shared by the element model tests: one complete element to vary field by field, and
// short spellings for the stored values.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "tests/Common/ElementRecords.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace ElementTestValues {

// Dereferences the result of make without checking it, so the argument must be a value that make
// accepts. The point, rect, identifier, object, style, text and arrow builders below carry the
// same precondition.
inline Scalar scalar(double value) {
    return *Scalar::make(value);
}

inline Point point(double x, double y) {
    return *Point::make(x, y);
}

inline Rect rect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}

inline ElementID elementID(std::string text) {
    return *ElementID::fromRawValue(std::move(text));
}

// Takes the text by value and moves it on, so a test can pass a literal or one of its shared
// strings without changing it.
inline GroupID groupID(std::string text) {
    return *GroupID::fromRawValue(std::move(text));
}

// Builds an object with exactly one entry; the number must be one that JSONNumber::from accepts.
inline JSONObject object(std::string key, double number) {
    return JSONObject{{std::move(key), JSONValue::number(*JSONNumber::from(number))}};
}

// Only the stroke width varies. The other style fields are fixed, so two styles from here can
// differ in that width alone.
inline ElementStyle style(double strokeWidth) {
    return *ElementStyle::make(ColorString{"#1e1e1e"}, ColorString{"transparent"},
                               FillStyle(FillStyle::Kind::solid), scalar(strokeWidth),
                               StrokeStyle(StrokeStyle::Kind::solid), OpenInteger{1}, std::nullopt,
                               Opacity::defaults());
}

// Every optional field absent, every number distinct, so that a test can change one field at a time.
inline ElementCommon common(std::string id = "element-1") {
    // Only the identifier varies between calls. The rectangle uses 10, 20, 30 and 40 so that
    // swapped coordinates or sizes show up in a comparison.
    return TestElements::common(elementID(std::move(id)),
                                {.geometry = ElementGeometry{rect(10, 20, 30, 40), Angle::zero()},
                                 .seed = 11,
                                 .version = 3,
                                 .versionNonce = 17,
                                 .updated = 1'700'000'000'000});
}

// The plainest whole element: no extra properties and a kind without a payload, which leaves the
// common fields as the only thing to vary.
inline Element rectangle(std::string id = "element-1") {
    return Element(common(std::move(id)), ElementKind::rectangle(), JSONObject());
}

// The two strings are separate parameters so that a test can change one and hold the other.
// Everything else is constant, so payloads from two calls differ only through these strings.
inline TextElement text(std::string content, std::string originalText) {
    return *TextElement::make(std::move(content), std::move(originalText), scalar(20), OpenInteger{5},
                              TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
                              scalar(1.25), std::nullopt, scalar(18), false, JSONObject());
}

// Only the points vary; make may judge them, so pass a list it accepts. Of the optional arguments,
// only the one holding an arrowhead is filled.
inline LinearElement arrow(std::vector<Point> points) {
    return *LinearElement::make(LinearElementType::arrow, std::move(points), std::nullopt,
                                Arrowhead(Arrowhead::Kind::arrow), std::nullopt, std::nullopt, std::nullopt,
                                JSONObject());
}

} // namespace ElementTestValues

} // namespace vantiro
