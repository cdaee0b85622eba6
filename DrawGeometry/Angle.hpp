// An angle in radians. Positive angles turn the x axis towards the y axis, which is clockwise on screen in
// the scene's y-down axes. The value is kept as given; normalized() folds it into (-pi, pi] on request.
#pragma once

#include "DrawGeometry/GeometryTolerance.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawGeometry/Vector.hpp"

#include <optional>

namespace vantiro {

class Angle {
public:
    constexpr Angle() = default;
    constexpr explicit Angle(Scalar radians) : radians_(radians) {}

    static std::optional<Angle> make(double radians);
    static constexpr Angle zero() { return Angle(); }

    constexpr Scalar radians() const { return radians_; }

    std::optional<Scalar> cos() const;
    std::optional<Scalar> sin() const;
    std::optional<Angle> adding(Angle other) const;
    std::optional<Angle> subtracting(Angle other) const;
    Angle negated() const;
    std::optional<Angle> normalized() const;
    // The signed angle in [-pi, pi] that turns a onto b's direction; none for a zero vector.
    static std::optional<Angle> between(Vector a, Vector b);
    // The nearest multiple of the step, halves away from zero.
    std::optional<Angle> snapped(Scalar toMultipleOf) const;
    bool isApproximatelyEqual(Angle to, GeometryTolerance tolerance) const;

    bool operator==(const Angle&) const = default;

private:
    Scalar radians_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::Angle> {
    std::size_t operator()(vantiro::Angle angle) const {
        return vantiro::GeometryHash::ofNumber(angle.radians().value());
    }
};
