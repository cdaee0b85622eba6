/*
 * Does angle arithmetic on one stored radian value and hands computed results back through make,
 * so that a value Scalar refuses becomes no angle. Sums and differences are not folded: 3 plus 3
 * stays 6 until normalized is called.
 */
#include "DrawGeometry/Angle.hpp"

#include "Platform/Expected.hpp"

#include <cmath>

namespace vantiro {

using Finite::isFinite;

namespace {
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;
} // namespace

std::optional<Angle> Angle::make(double radians) {
    const auto value = Scalar::make(radians);
    if (!value)
        return std::nullopt;
    return Angle(*value);
}

std::optional<Scalar> Angle::cos() const {
    return Scalar::make(std::cos(radians_.value()));
}

std::optional<Scalar> Angle::sin() const {
    return Scalar::make(std::sin(radians_.value()));
}

std::optional<Angle> Angle::adding(Angle other) const {
    return make(radians_.value() + other.radians_.value());
}

std::optional<Angle> Angle::subtracting(Angle other) const {
    return make(radians_.value() - other.radians_.value());
}

Angle Angle::negated() const {
    return Angle(VANTIRO_MUST(Scalar::make(-radians_.value())));
}

std::optional<Angle> Angle::normalized() const {
    // fmod keeps the sign of its first argument and stays within one turn of zero, so a single
    // correction is enough: 1.5 pi becomes -0.5 pi. Exactly -pi moves to pi, which keeps the lower
    // end open.
    const double r = std::fmod(radians_.value(), twoPi);
    if (r <= -pi)
        return make(r + twoPi);
    if (r > pi)
        return make(r - twoPi);
    return make(r);
}

std::optional<Angle> Angle::between(Vector a, Vector b) {
    if ((a.dx.value() == 0.0 && a.dy.value() == 0.0) || (b.dx.value() == 0.0 && b.dy.value() == 0.0))
        return std::nullopt;
    const auto cross = a.cross(b);
    if (!cross)
        return std::nullopt;
    const auto dot = a.dot(b);
    if (!dot)
        return std::nullopt;
    // Products of tiny non-zero vectors can underflow: lengths near 1e-200 give 0 for both.
    // atan2(0, 0) would then report an angle of 0 for an unknown direction.
    if (cross->value() == 0.0 && dot->value() == 0.0)
        return std::nullopt;
    return make(std::atan2(cross->value(), dot->value()));
}

std::optional<Angle> Angle::snapped(Scalar toMultipleOf) const {
    // Written as a negated comparison so that zero and negative steps are both refused before the
    // division.
    const double step = toMultipleOf.value();
    if (!(step > 0.0))
        return std::nullopt;
    // std::round rounds halves away from zero, unlike the current rounding mode's nearbyint.
    const double quotient = std::round(radians_.value() / step);
    if (!isFinite(quotient))
        return std::nullopt;
    return make(step * quotient);
}

bool Angle::isApproximatelyEqual(Angle to, GeometryTolerance tolerance) const {
    return radians_.isApproximatelyEqual(to.radians_, tolerance);
}

} // namespace vantiro
