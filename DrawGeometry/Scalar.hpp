// The one number type of the plane: every coordinate, length, angle and ratio. A Scalar is always finite;
// arithmetic that would leave the finite range gives no value instead.
#pragma once

#include "DrawGeometry/Finite.hpp"
#include "DrawGeometry/GeometryHash.hpp"

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>

namespace vantiro {

struct GeometryTolerance;

class Scalar {
public:
    constexpr Scalar() = default;

    static constexpr std::optional<Scalar> make(double value) {
        if (!Finite::isFinite(value))
            return std::nullopt;
        return Scalar(value);
    }

    // For constants written in code: a non-finite literal fails to compile.
    static consteval Scalar constant(double value) {
        if (!Finite::isFinite(value))
            throw "a Scalar constant must be finite";
        return Scalar(value);
    }

    static constexpr Scalar zero() { return Scalar(); }

    constexpr double value() const { return value_; }

    std::optional<Scalar> multiplied(Scalar by) const;
    std::optional<Scalar> divided(Scalar by) const;
    // Callers include GeometryTolerance.hpp, which builds on this header.
    bool isApproximatelyEqual(Scalar to, GeometryTolerance tolerance) const;

    friend constexpr bool operator==(Scalar, Scalar) = default;
    // No value is NaN, so the order is total; 0 and -0 are equivalent.
    friend constexpr std::weak_ordering operator<=>(Scalar a, Scalar b) {
        if (a.value_ < b.value_)
            return std::weak_ordering::less;
        if (a.value_ > b.value_)
            return std::weak_ordering::greater;
        return std::weak_ordering::equivalent;
    }

private:
    constexpr explicit Scalar(double value) : value_(value) {}

    double value_ = 0.0;
};

} // namespace vantiro

template <> struct std::hash<vantiro::Scalar> {
    std::size_t operator()(vantiro::Scalar scalar) const {
        return vantiro::GeometryHash::ofNumber(scalar.value());
    }
};
