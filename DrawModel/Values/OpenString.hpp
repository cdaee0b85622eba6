// An open textual code held exactly as stored, such as a bound element's type ("arrow", "text") or a
// binding's mode.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/StoredValueError.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <expected>
#include <functional>
#include <string>

namespace vantiro {

struct OpenString {
    std::string rawValue;

    // Stored as a JSON string (any text); another kind of value is typeMismatch.
    static std::expected<OpenString, StoredValueError> read(const JSONValue& stored) {
        const std::optional<std::string_view> text = stored.asString();
        if (!text)
            return std::unexpected(StoredValueError::typeMismatch);
        return OpenString{std::string(*text)};
    }
    JSONValue stored() const { return JSONValue::string(rawValue); }

    friend bool operator==(const OpenString& a, const OpenString& b) {
        return Unicode::canonicallyEqual(a.rawValue, b.rawValue);
    }
};

} // namespace vantiro

template <> struct std::hash<vantiro::OpenString> {
    std::size_t operator()(const vantiro::OpenString& text) const {
        return vantiro::Unicode::canonicalHash(text.rawValue);
    }
};
