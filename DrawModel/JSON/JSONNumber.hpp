// A JSON number as the model holds it: always a finite double, so integers are exact up to 2^53 in
// magnitude and 2 and 2.0 are the same number.
#pragma once

#include "DrawGeometry/GeometryHash.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

namespace vantiro {

class JSONNumber {
public:
    // No value for infinities and NaN.
    static std::optional<JSONNumber> from(double value) {
        if (!std::isfinite(value))
            return std::nullopt;
        return JSONNumber(value);
    }
    // The integer as a double (rounded to double precision beyond 2^53).
    static JSONNumber integer(std::int64_t value) { return JSONNumber(static_cast<double>(value)); }

    double value() const { return value_; }

    // By value as doubles: 0 equals -0.
    bool operator==(const JSONNumber& other) const { return value_ == other.value_; }

private:
    explicit JSONNumber(double value) : value_(value) {}
    double value_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::JSONNumber> {
    std::size_t operator()(const vantiro::JSONNumber& number) const {
        return vantiro::GeometryHash::ofNumber(number.value());
    }
};
