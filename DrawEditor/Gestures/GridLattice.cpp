/*
 * Chooses the power of two that scales the grid size for a zoom, then rounds scene coordinates to
 * multiples of the resulting interval.
 */
#include "DrawEditor/Gestures/GridLattice.hpp"

#include <cmath>

namespace vantiro {

std::optional<GridLattice> GridLattice::make(std::optional<Scalar> gridSize, Scalar zoom) {
    const Scalar g = gridSize && gridSize->value() > 0.0 ? *gridSize : Scalar::constant(20.0);
    // Written as a negated comparison so that NaN is refused too.
    if (!(zoom.value() > 0.0))
        return std::nullopt;
    const double p = zoom.value() * g.value();
    if (!(p > 0.0) || !std::isfinite(p))
        return std::nullopt;
    // frexp gives p = m × 2^k with m in [0.5, 1), so 2^(k−1) ≤ p < 2^k.
    int exponent = 0;
    std::frexp(p, &exponent);
    // With grid 20 and zoom 0.5, p is 10 and exponent 4, so the level is 1 and the interval 40,
    // which is 20 view points.
    const int level = 4 - (exponent - 1);
    const std::optional<Scalar> interval = sceneInterval(g, level);
    if (!interval)
        return std::nullopt;
    return GridLattice(g, level, *interval);
}

std::optional<Scalar> GridLattice::sceneInterval(Scalar gridSize, int level) {
    if (level > 60 || level < -60)
        return std::nullopt;
    const double interval = std::ldexp(gridSize.value(), level);
    if (!(interval > 0.0) || !std::isnormal(interval))
        return std::nullopt;
    return Scalar::make(interval);
}

std::optional<Scalar> GridLattice::quantize(Scalar value) const {
    const double q = value.value() / sceneInterval_.value();
    if (!std::isfinite(q))
        return std::nullopt;
    const double r = std::round(q);
    // Beyond 2^53 − 1 a double can no longer tell neighbouring whole multiples apart.
    if (std::fabs(r) > 9007199254740991.0)
        return std::nullopt;
    return Scalar::make(r * sceneInterval_.value());
}

} // namespace vantiro
