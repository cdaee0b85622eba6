// The identifier of an element: a non-empty string, unique within a scene, by which every collection of
// elements is keyed. Compares, hashes and orders as text under canonical equivalence.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/StoredValueError.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <compare>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace vantiro {

class ElementID {
public:
    // No value for the empty string.
    static std::optional<ElementID> fromRawValue(std::string rawValue) {
        if (rawValue.empty())
            return std::nullopt;
        return ElementID(std::move(rawValue));
    }

    const std::string& rawValue() const { return rawValue_; }

    // Stored as a JSON string; the empty string is emptyElementID (see emptyElementIDMessage), any other
    // kind of value typeMismatch.
    static std::expected<ElementID, StoredValueError> read(const JSONValue& stored);
    JSONValue stored() const { return JSONValue::string(rawValue_); }

    friend bool operator==(const ElementID& a, const ElementID& b);
    // Unicode scalar values of the composed text; byte order for ASCII identifiers.
    friend std::weak_ordering operator<=>(const ElementID& a, const ElementID& b);

private:
    explicit ElementID(std::string rawValue) : rawValue_(std::move(rawValue)) {}
    std::string rawValue_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementID> {
    std::size_t operator()(const vantiro::ElementID& id) const {
        return vantiro::Unicode::canonicalHash(id.rawValue());
    }
};
