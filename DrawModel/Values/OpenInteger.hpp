// An integer code held exactly as stored, such as roughness, font family or roundness type.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/StoredValueError.hpp"

#include <cmath>
#include <cstdint>
#include <expected>
#include <functional>

namespace vantiro {

struct OpenInteger {
    std::int64_t rawValue = 0;

    // Stored as a JSON number that is a whole number within the signed 64-bit range (2 and 2.0 both
    // read as 2); a fraction or a larger magnitude is integerOutOfRange, another kind of value
    // typeMismatch.
    static std::expected<OpenInteger, StoredValueError> read(const JSONValue& stored) {
        const std::optional<JSONNumber> number = stored.asNumber();
        if (!number)
            return std::unexpected(StoredValueError::typeMismatch);
        const double value = number->value();
        // -2^63 is exact as a double; 2^63 is the first value that does not fit.
        if (std::trunc(value) != value || value < -9223372036854775808.0 || value >= 9223372036854775808.0)
            return std::unexpected(StoredValueError::integerOutOfRange);
        return OpenInteger{static_cast<std::int64_t>(value)};
    }
    JSONValue stored() const { return JSONValue::number(JSONNumber::integer(rawValue)); }

    bool operator==(const OpenInteger&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::OpenInteger> {
    std::size_t operator()(const vantiro::OpenInteger& value) const {
        return std::hash<std::int64_t>{}(value.rawValue);
    }
};
