/*
 * Builds, chains, applies and inverts affine maps so that a non-finite number leads to no result.
 * Plain doubles enter through make, which tests them; computed ones pass through a
 * CheckedArithmetic that lives for one call, and its flag is read before the file-local scalar
 * wraps them. Rotation about a point is composed from the simpler maps and fails when its turn or
 * either composition does.
 */
#include "DrawGeometry/AffineTransform2D.hpp"

#include "Platform/Expected.hpp"

#include <cmath>

namespace vantiro {

using Finite::isFinite;

namespace {
// Every product and sum of the composition is checked where it is computed; the first non-finite one
// abandons the whole result.
class CheckedArithmetic {
public:
    double product(double a, double b) { return check(a * b); }
    double sum(double a, double b) { return check(a + b); }
    double difference(double a, double b) { return check(a - b); }
    double quotient(double a, double b) { return check(a / b); }
    bool failed() const { return failed_; }

private:
    // The flag latches, so a bad intermediate counts even when a later step hides it: 1 divided by
    // infinity is 0, which looks finite. The value is still returned so nested calls can finish;
    // read failed() before using it.
    double check(double value) {
        if (!isFinite(value))
            failed_ = true;
        return value;
    }

    bool failed_ = false;
};

// Requires a finite argument, since it has no way to report failure. Negating a finite double
// cannot overflow, so negated values need no new test.
Scalar scalar(double finite) {
    return VANTIRO_MUST(Scalar::make(finite));
}
} // namespace

std::optional<AffineTransform2D> AffineTransform2D::make(double m11, double m12, double m21, double m22,
                                                         double tx, double ty) {
    for (double coefficient : {m11, m12, m21, m22, tx, ty})
        if (!isFinite(coefficient))
            return std::nullopt;
    return AffineTransform2D{scalar(m11), scalar(m12), scalar(m21), scalar(m22), scalar(tx), scalar(ty)};
}

std::optional<AffineTransform2D> AffineTransform2D::validating(Coefficients c) {
    return make(c.m11, c.m12, c.m21, c.m22, c.tx, c.ty);
}

AffineTransform2D AffineTransform2D::translation(Scalar x, Scalar y) {
    AffineTransform2D transform;
    transform.tx = x;
    transform.ty = y;
    return transform;
}

AffineTransform2D AffineTransform2D::scale(Scalar x, Scalar y) {
    AffineTransform2D transform;
    transform.m11 = x;
    transform.m22 = y;
    return transform;
}

std::optional<AffineTransform2D> AffineTransform2D::rotation(Angle angle) {
    const auto cos = angle.cos();
    const auto sin = angle.sin();
    if (!cos || !sin)
        return std::nullopt;
    // The order sets the turn direction: (1, 0) maps to (m11, m12) = (cos, sin), so a quarter turn
    // sends it to about (0, 1), x towards y.
    return AffineTransform2D{*cos, *sin, scalar(-sin->value()), *cos, Scalar::zero(), Scalar::zero()};
}

std::optional<AffineTransform2D> AffineTransform2D::rotation(Angle angle, Point about) {
    const auto turn = rotation(angle);
    if (!turn)
        return std::nullopt;
    // Moves the centre to the origin, turns, then moves it back. For a quarter turn about (10, 0),
    // the point (11, 0) goes to (1, 0), (0, 1) and then (10, 1), up to rounding.
    const auto toOrigin =
        translation(scalar(-about.x.value()), scalar(-about.y.value())).concatenating(*turn);
    if (!toOrigin)
        return std::nullopt;
    return toOrigin->concatenating(translation(about.x, about.y));
}

std::optional<AffineTransform2D> AffineTransform2D::concatenating(const AffineTransform2D& other) const {
    const AffineTransform2D& s = *this;
    const AffineTransform2D& o = other;
    CheckedArithmetic c;
    // Each coefficient is tested before the next is computed, so the first overflow ends the work.
    const double m11 =
        c.sum(c.product(o.m11.value(), s.m11.value()), c.product(o.m21.value(), s.m12.value()));
    if (c.failed())
        return std::nullopt;
    const double m12 =
        c.sum(c.product(o.m12.value(), s.m11.value()), c.product(o.m22.value(), s.m12.value()));
    if (c.failed())
        return std::nullopt;
    const double m21 =
        c.sum(c.product(o.m11.value(), s.m21.value()), c.product(o.m21.value(), s.m22.value()));
    if (c.failed())
        return std::nullopt;
    const double m22 =
        c.sum(c.product(o.m12.value(), s.m21.value()), c.product(o.m22.value(), s.m22.value()));
    if (c.failed())
        return std::nullopt;
    // This map's offset passes through the other's linear part, so order matters: translating x by
    // 5 and then doubling gives 0 + (2·5 + 0·0) = 10, while doubling first gives 5 + (1·0 + 0·0) =
    // 5.
    const double tx = c.sum(
        o.tx.value(), c.sum(c.product(o.m11.value(), s.tx.value()), c.product(o.m21.value(), s.ty.value())));
    if (c.failed())
        return std::nullopt;
    const double ty = c.sum(
        o.ty.value(), c.sum(c.product(o.m12.value(), s.tx.value()), c.product(o.m22.value(), s.ty.value())));
    if (c.failed())
        return std::nullopt;
    return AffineTransform2D{scalar(m11), scalar(m12), scalar(m21), scalar(m22), scalar(tx), scalar(ty)};
}

std::optional<Point> AffineTransform2D::apply(Point point) const {
    const double x = point.x.value();
    const double y = point.y.value();
    CheckedArithmetic c;
    // Intermediates are checked too, so an overflowing product refuses the point even where the
    // terms would have cancelled.
    const double mappedX = c.sum(c.sum(c.product(m11.value(), x), c.product(m21.value(), y)), tx.value());
    if (c.failed())
        return std::nullopt;
    const double mappedY = c.sum(c.sum(c.product(m12.value(), x), c.product(m22.value(), y)), ty.value());
    if (c.failed())
        return std::nullopt;
    return Point{scalar(mappedX), scalar(mappedY)};
}

std::optional<Vector> AffineTransform2D::applyLinear(Vector vector) const {
    const double dx = vector.dx.value();
    const double dy = vector.dy.value();
    CheckedArithmetic c;
    // A displacement is a difference of two points, so the offset cancels: a translation by (5, 7)
    // leaves the vector (1, 0) unchanged.
    const double mappedX = c.sum(c.product(m11.value(), dx), c.product(m21.value(), dy));
    if (c.failed())
        return std::nullopt;
    const double mappedY = c.sum(c.product(m12.value(), dx), c.product(m22.value(), dy));
    if (c.failed())
        return std::nullopt;
    return Vector{scalar(mappedX), scalar(mappedY)};
}

std::optional<AffineTransform2D> AffineTransform2D::inverted(GeometryTolerance tolerance) const {
    CheckedArithmetic c;
    // The determinant shrinks with the square of a uniform scale: 0.001 on both axes gives about
    // 1e-6, which an absolute tolerance of 1e-5 already refuses.
    const double det = c.difference(c.product(m11.value(), m22.value()), c.product(m12.value(), m21.value()));
    if (c.failed() || det == 0.0)
        return std::nullopt;
    const double magnitude = std::fabs(det);
    if (!(magnitude > tolerance.absolute.value() && magnitude > tolerance.relative.value() * magnitude))
        return std::nullopt;
    const double i11 = c.quotient(m22.value(), det);
    if (c.failed())
        return std::nullopt;
    const double i12 = c.quotient(-m12.value(), det);
    if (c.failed())
        return std::nullopt;
    const double i21 = c.quotient(-m21.value(), det);
    if (c.failed())
        return std::nullopt;
    const double i22 = c.quotient(m11.value(), det);
    if (c.failed())
        return std::nullopt;
    // The offset must undo the translation after the inverse linear part has acted. With scale 2
    // on both axes and tx = 10, det is 4 and itx = (0·0 - 2·10) / 4 = -5, so x = 1 goes to 12 and
    // back through 0.5·12 - 5 = 1.
    const double itx =
        c.quotient(c.difference(c.product(m21.value(), ty.value()), c.product(m22.value(), tx.value())), det);
    if (c.failed())
        return std::nullopt;
    const double ity =
        c.quotient(c.difference(c.product(m12.value(), tx.value()), c.product(m11.value(), ty.value())), det);
    if (c.failed())
        return std::nullopt;
    return AffineTransform2D{scalar(i11), scalar(i12), scalar(i21), scalar(i22), scalar(itx), scalar(ity)};
}

bool AffineTransform2D::isApproximatelyEqual(const AffineTransform2D& to, GeometryTolerance tolerance) const {
    return m11.isApproximatelyEqual(to.m11, tolerance) && m12.isApproximatelyEqual(to.m12, tolerance) &&
           m21.isApproximatelyEqual(to.m21, tolerance) && m22.isApproximatelyEqual(to.m22, tolerance) &&
           tx.isApproximatelyEqual(to.tx, tolerance) && ty.isApproximatelyEqual(to.ty, tolerance);
}

} // namespace vantiro
