// A colour exactly as stored: "transparent", "#" with hex digits, or any other text. Interpreting it is
// the renderer's business; the model only carries it.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/StoredValueError.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <expected>
#include <functional>
#include <string>

namespace vantiro {

struct ColorString {
    std::string rawValue;

    // Stored as a JSON string (any text); another kind of value is typeMismatch.
    static std::expected<ColorString, StoredValueError> read(const JSONValue& stored) {
        const std::optional<std::string_view> text = stored.asString();
        if (!text)
            return std::unexpected(StoredValueError::typeMismatch);
        return ColorString{std::string(*text)};
    }
    JSONValue stored() const { return JSONValue::string(rawValue); }

    friend bool operator==(const ColorString& a, const ColorString& b) {
        return Unicode::canonicallyEqual(a.rawValue, b.rawValue);
    }
};

} // namespace vantiro

template <> struct std::hash<vantiro::ColorString> {
    std::size_t operator()(const vantiro::ColorString& color) const {
        return vantiro::Unicode::canonicalHash(color.rawValue);
    }
};
