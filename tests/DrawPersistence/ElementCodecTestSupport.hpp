// Helpers for the element codec tests: JSON objects from text, locations written as lists, diagnostics
// printed as one readable line each, and a read that collects the diagnostics of one element.
#pragma once

#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Elements/ExcalidrawElementCodec.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

namespace CodecTest {

inline JSONValue json(std::string_view text) {
    const std::expected<JSONValue, JSONValueError> value =
        JSONValue::decode(text, JSONValue::Limits::defaults());
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : JSONValue();
}

inline JSONObject object(std::string_view text) {
    const JSONValue value = json(text);
    EXPECT_NE(value.asObject(), nullptr) << text;
    return value.asObject() ? *value.asObject() : JSONObject();
}

inline std::string text(const JSONValue& value) {
    return *value.encode(true, JSONValue::Formatting::compact, JSONValue::Limits::defaults());
}

inline std::string text(const JSONObject& object) {
    return text(JSONValue::object(object));
}

inline std::string fixture(std::string_view name) {
    std::ifstream file(std::string(VANTIRO_TEST_FIXTURES) + "/" + std::string(name));
    EXPECT_TRUE(file.good()) << name;
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// One part of a location written in a test: a key or an array position.
struct Part {
    Part(const char* key) : component(DocumentLocation::Component::field(key)) {}
    Part(int position) : component(DocumentLocation::Component::index(static_cast<std::size_t>(position))) {}
    DocumentLocation::Component component;
};

inline DocumentLocation at(std::initializer_list<Part> parts) {
    std::vector<DocumentLocation::Component> components;
    for (const Part& part : parts)
        components.push_back(part.component);
    return DocumentLocation(std::move(components));
}

inline std::string describe(const DocumentLocation& location) {
    std::string out;
    for (const DocumentLocation::Component& component : location.components()) {
        out += out.empty() ? "" : ".";
        out += component.isField() ? *component.fieldKey() : std::to_string(*component.indexPosition());
    }
    return out;
}

// "missing elements.0.x", "invalid elements.0.points.1", "generated elements.0.id id-1", ...
inline std::string describe(const DocumentDiagnostic& diagnostic) {
    static const char* const codes[] = {"missing", "invalid", "unsafe", "generated", "duplicate", "index"};
    std::string out =
        std::string(codes[static_cast<int>(diagnostic.code)]) + " " + describe(diagnostic.location);
    if (diagnostic.details) {
        out += " " + diagnostic.details->id().rawValue();
        if (diagnostic.details->assigned())
            out += " " + diagnostic.details->assigned()->rawValue();
    }
    return out;
}

inline std::vector<std::string> describe(const std::vector<DocumentDiagnostic>& diagnostics) {
    std::vector<std::string> out;
    for (const DocumentDiagnostic& diagnostic : diagnostics)
        out.push_back(describe(diagnostic));
    return out;
}

// A read of one element object with deterministic providers ("id-1", ..., random 1, 2, ..., time
// 1,700,000,000,000).
struct Read {
    std::expected<Element, ExcalidrawCodecError> element;
    std::vector<DocumentDiagnostic> diagnostics;

    // The element (a cheap copy), failing the test when the read failed.
    Element ok() const {
        if (!element) {
            ADD_FAILURE() << "the read failed";
            return ElementFactory(FixedProviders::deterministic()).makeRectangle(Rect(), {});
        }
        return *element;
    }
    std::vector<std::string> repairs() const { return describe(diagnostics); }
};

inline ExcalidrawElementCodec codec() {
    return ExcalidrawElementCodec{ExcalidrawRestoreLimits::defaults()};
}

inline Read read(const JSONObject& stored, std::size_t index = 0,
                 const ExcalidrawElementCodec& with = codec()) {
    Read result{std::unexpected(ExcalidrawCodecError::cancelled()), {}};
    result.element = with.decodeElement(stored, index, FixedProviders::deterministic(), result.diagnostics);
    return result;
}

inline Read read(std::string_view stored, std::size_t index = 0) {
    return read(object(stored), index);
}

// The written object of an element, failing the test when the write failed.
inline JSONObject written(const Element& element, std::size_t index = 0) {
    const std::expected<JSONObject, ExcalidrawCodecError> object = codec().encodeElement(element, index);
    EXPECT_TRUE(object.has_value());
    return object ? *object : JSONObject();
}

// A stored element with every common key well formed, so that the common fields report nothing, with
// the members of `more` (an object's text) written over it.
inline JSONObject wellFormed(std::string_view type, std::string_view more = "{}") {
    const JSONObject base =
        object(R"({"id":"e1","index":"a0","x":10,"y":20,"width":100,"height":80,"angle":0,)"
               R"("strokeColor":"#1e1e1e","backgroundColor":"transparent","fillStyle":"solid",)"
               R"("strokeWidth":2,"strokeStyle":"solid","roughness":1,"roundness":null,)"
               R"("opacity":100,"seed":7,"version":3,"versionNonce":9,"updated":1000,)"
               R"("groupIds":[],"frameId":null,"boundElements":null,"customData":null,)"
               R"("link":null,"locked":false,"isDeleted":false})");
    return base.merging(JSONObject{{"type", JSONValue::string(type)}}).merging(object(more));
}

} // namespace CodecTest

} // namespace vantiro
