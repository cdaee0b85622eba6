/*
 * Compares two numbers by identity, then by absolute difference, then relative to the larger
 * magnitude.
 */
#include "DrawGeometry/GeometryTolerance.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

bool GeometryTolerance::approximatelyEqual(double a, double b, GeometryTolerance tolerance) {
    // Equal infinities must pass here, as their difference is NaN.
    if (a == b)
        return true;
    const double difference = std::fabs(a - b);
    if (difference <= tolerance.absolute.value())
        return true;
    return difference <= tolerance.relative.value() * std::max(std::fabs(a), std::fabs(b));
}

} // namespace vantiro
