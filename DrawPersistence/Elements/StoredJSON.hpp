// Small builders of the stored JSON form shared by the element writers: numbers from the model's finite
// values, points as two-number arrays, and keys written over the ones a record keeps.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/JSON/JSONObject.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace StoredJSON {

using Members = std::vector<JSONObject::Member>;

// The model's numbers are finite by construction.
inline JSONValue number(double value) {
    return JSONValue::number(*JSONNumber::from(value));
}
inline JSONValue number(Scalar value) {
    return number(value.value());
}
inline JSONValue point(Point point) {
    return JSONValue::array({number(point.x), number(point.y)});
}

// The double that stands for the integer, when it lies in [-2^63, 2^63) and converts back to the same
// integer; every integer up to 2^53 in magnitude does, larger ones only when exactly representable.
inline std::optional<double> exactDouble(std::int64_t integer) {
    const auto value = static_cast<double>(integer);
    constexpr double lowest = -9223372036854775808.0;
    if (value < lowest || value >= -lowest)
        return std::nullopt;
    if (static_cast<std::int64_t>(value) != integer)
        return std::nullopt;
    return value;
}

// The kept members first, then the written ones; a written key replaces a kept key of the same name.
inline void appendKept(Members& members, const JSONObject& kept) {
    members.insert(members.end(), kept.members().begin(), kept.members().end());
}

} // namespace StoredJSON
