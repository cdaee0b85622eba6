// Small builders of the stored JSON form shared by the element writers: numbers from the model's finite
// values, points as two-number arrays, and keys written over the ones a record keeps.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "Platform/Expected.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantiro {

namespace StoredJSON {

// The members of one object being written, in layer order: a later member replaces an earlier one of the
// same key. Kept on the stack for the usual sizes, so that writing an element allocates only the object
// it builds.
class Members {
public:
    Members() = default;
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    void push_back(JSONObject::Member member) {
        if (count_ == inlineCapacity && overflowKeys_.empty())
            spill();
        if (!overflowKeys_.empty() || count_ == inlineCapacity) {
            overflowKeys_.push_back(std::move(member.key));
            overflowValues_.push_back(std::move(member.value));
            return;
        }
        keys_[count_] = std::move(member.key);
        values_[count_] = std::move(member.value);
        ++count_;
    }

    JSONObject build() && {
        if (!overflowKeys_.empty())
            return JSONObject::fromKeysAndValues(overflowKeys_, overflowValues_);
        return JSONObject::fromKeysAndValues(std::span(keys_.data(), count_),
                                             std::span(values_.data(), count_));
    }

private:
    static constexpr std::size_t inlineCapacity = 48;

    void spill() {
        overflowKeys_.reserve(2 * inlineCapacity);
        overflowValues_.reserve(2 * inlineCapacity);
        for (std::size_t i = 0; i < count_; ++i) {
            overflowKeys_.push_back(std::move(keys_[i]));
            overflowValues_.push_back(std::move(values_[i]));
        }
    }

    std::array<std::string, inlineCapacity> keys_;
    std::array<JSONValue, inlineCapacity> values_;
    std::size_t count_ = 0;
    std::vector<std::string> overflowKeys_;
    std::vector<JSONValue> overflowValues_;
};

// The model's numbers are finite by construction.
inline JSONValue number(double value) {
    return JSONValue::number(VANTIRO_MUST(JSONNumber::from(value)));
}
inline JSONValue number(Scalar value) {
    return number(value.value());
}
inline JSONValue point(Point point) {
    std::array<JSONValue, 2> coordinates{number(point.x), number(point.y)};
    return JSONValue::arrayFrom(coordinates);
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
    for (const JSONObject::Member& member : kept.members())
        members.push_back(member);
}

} // namespace StoredJSON

} // namespace vantiro
