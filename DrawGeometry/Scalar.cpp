/*
 * Multiplies and divides as plain doubles and lets make refuse a result that overflowed;
 * approximate comparison is left to GeometryTolerance.
 */
#include "DrawGeometry/Scalar.hpp"

#include "DrawGeometry/GeometryTolerance.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

std::optional<Scalar> Scalar::multiplied(Scalar by) const {
    return make(value_ * by.value_);
}

std::optional<Scalar> Scalar::divided(Scalar by) const {
    // Matches -0 too. A small divisor passes, and make then refuses an overflow such as 1e308 /
    // 0.1.
    if (by.value_ == 0.0)
        return std::nullopt;
    return make(value_ / by.value_);
}

bool Scalar::isApproximatelyEqual(Scalar to, GeometryTolerance tolerance) const {
    return GeometryTolerance::approximatelyEqual(value_, to.value_, tolerance);
}

} // namespace vantiro
