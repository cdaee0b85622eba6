/*
 * Does plane arithmetic on the raw doubles and passes the results through make, so an overflow in
 * either component gives no value at all.
 */
#include "DrawGeometry/Vector.hpp"

#include <cmath>

namespace vantiro {

std::optional<Vector> Vector::make(double dx, double dy) {
    const auto x = Scalar::make(dx);
    const auto y = Scalar::make(dy);
    if (!x || !y)
        return std::nullopt;
    return Vector{*x, *y};
}

std::optional<Vector> Vector::adding(Vector other) const {
    return make(dx.value() + other.dx.value(), dy.value() + other.dy.value());
}

std::optional<Vector> Vector::scaled(Scalar by) const {
    return make(by.value() * dx.value(), by.value() * dy.value());
}

std::optional<Scalar> Vector::dot(Vector other) const {
    const double first = dx.value() * other.dx.value();
    // Each product is checked before the sum, so an overflow in one term ends the calculation
    // there.
    if (!Finite::isFinite(first))
        return std::nullopt;
    const double second = dy.value() * other.dy.value();
    if (!Finite::isFinite(second))
        return std::nullopt;
    return Scalar::make(first + second);
}

std::optional<Scalar> Vector::cross(Vector other) const {
    // The sign tells the turn: (1, 0) with (0, 1) gives 1, which is clockwise on screen as y
    // points down. Swapping the operands flips it.
    const double first = dx.value() * other.dy.value();
    if (!Finite::isFinite(first))
        return std::nullopt;
    const double second = dy.value() * other.dx.value();
    if (!Finite::isFinite(second))
        return std::nullopt;
    return Scalar::make(first - second);
}

std::optional<Scalar> Vector::length() const {
    return Scalar::make(std::hypot(dx.value(), dy.value()));
}

std::optional<Vector> Vector::normalized() const {
    const double length = std::hypot(dx.value(), dy.value());
    // A zero vector has no direction and would divide by zero. Otherwise (3, 4) has length 5 and
    // becomes (0.6, 0.8).
    if (length == 0.0 || !Finite::isFinite(length))
        return std::nullopt;
    return make(dx.value() / length, dy.value() / length);
}

bool Vector::isApproximatelyEqual(Vector to, GeometryTolerance tolerance) const {
    return dx.isApproximatelyEqual(to.dx, tolerance) && dy.isApproximatelyEqual(to.dy, tolerance);
}

} // namespace vantiro
