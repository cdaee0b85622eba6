// Recording providers and small element builders for the tests of element edits, the factory and
// restore.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "tests/DrawModel/Element/CommonRecordTestSupport.hpp"
#include "tests/DrawModel/Values/RecordingProvidersTestSupport.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace EditTest {

// Identifiers "id-1", "id-2", ...
struct RecordingProviders : TestProviders::RecordingProviders {
    RecordingProviders() : TestProviders::RecordingProviders("id-") {}
};

// This and the next three builders dereference what make returns without a check, so tests must
// pass values that make accepts. They suit literals in tests, not computed values that may
// overflow.
inline Rect rect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}
inline Point point(double x, double y) {
    return *Point::make(x, y);
}
inline Angle angle(double radians) {
    return *Angle::make(radians);
}
inline ElementID elementID(const std::string& text) {
    return *ElementID::fromRawValue(text);
}

// Elements are unrotated unless an angle in radians is given.
inline ElementCommon common(const std::string& id, Rect frame, double radians = 0.0) {
    return TestRecords::common(elementID(id), frame, angle(radians));
}

// One key set to true. Each builder uses its own key, so a test can tell which extra properties an
// edit carried over.
inline JSONObject extras(const std::string& key) {
    return JSONObject{{key, JSONValue::boolean(true)}};
}

inline Element rectangle(Rect frame = rect(10, 20, 100, 50), double radians = 0.0) {
    return Element(common("rect", frame, radians), ElementKind::rectangle(), extras("elementExtra"));
}

// The same string fills the first two text arguments, so the payload starts with both equal.
inline TextElement textPayload(const std::string& text, JSONObject payloadExtras = {}) {
    return *TextElement::make(text, text, Scalar::constant(20), OpenInteger{1}, TextAlign::Kind::left,
                              VerticalAlign::Kind::top, Scalar::constant(1.25), std::nullopt,
                              Scalar::constant(18), false, std::move(payloadExtras));
}

inline Element text(const std::string& content = "Hello") {
    return Element(common("text", rect(0, 0, 80, 25)),
                   ElementKind::text(textPayload(content, extras("textExtra"))), {});
}

// Points relative to the frame origin; the frame is their bounds.
inline Element linear(LinearElementType type, Rect frame, std::vector<Point> points, double radians = 0.0,
                      std::optional<Point> lastCommittedPoint = std::nullopt,
                      std::optional<ElementBinding> startBinding = std::nullopt,
                      std::optional<ElementBinding> endBinding = std::nullopt) {
    // The id follows from the type, so two lines built here share the id "line". The frame is
    // taken as given and not derived from the points; a test that passes one that does not fit
    // gets an inconsistent element.
    return Element(common(type == LinearElementType::arrow ? "arrow" : "line", frame, radians),
                   ElementKind::linear(*LinearElement::make(
                       type, std::move(points), std::nullopt, std::nullopt, std::move(startBinding),
                       std::move(endBinding), lastCommittedPoint, extras("linearExtra"))),
                   {});
}

// The outer list holds segments and the inner ones samples, which explains the nested braces at
// the calls. A sample with nullopt has no pressure, which differs from a pressure of 0. An empty
// outer list gives a path without segments.
inline InkPath inkPath(const std::vector<std::vector<std::pair<Point, std::optional<double>>>>& segments) {
    InkPath path;
    for (const auto& samples : segments) {
        std::vector<InkSample> built;
        for (const auto& [at, pressure] : samples)
            built.push_back(*InkSample::make(at, pressure ? Scalar::make(*pressure) : std::nullopt));
        path.segments.push_back(*InkSegment::make(InkSegmentKind::free, std::move(built)));
    }
    return path;
}

// Samples must already be relative to the frame origin; nothing is shifted here. The stroke is
// unrotated and has the default options, which the option tests rely on.
inline Element freeDraw(Rect frame, const InkPath& relativePath, bool simulatePressure) {
    return Element(
        common("ink", frame),
        ElementKind::freeDraw(*FreeDrawElement::make(relativePath, simulatePressure,
                                                     FreeDrawStrokeOptions::defaults(), extras("inkExtra"))),
        {});
}

// Stands for an element whose kind is not handled, so that edits can be shown to refuse it.
inline Element unsupported() {
    return Element(common("odd", rect(0, 0, 10, 10)),
                   ElementKind::unsupported(UnsupportedElement{"magicWand", extras("raw"), std::nullopt}),
                   {});
}

} // namespace EditTest

} // namespace vantiro
