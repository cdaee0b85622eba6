// The bounds of approximate comparison of plane values. There is no default: every caller states the
// tolerance its question needs.
#pragma once

#include "DrawGeometry/Scalar.hpp"

namespace vantiro {

struct GeometryTolerance {
    Scalar absolute;
    Scalar relative;

    bool operator==(const GeometryTolerance&) const = default;

    // a and b are equal when identical, within the absolute bound, or within the relative bound of the
    // larger magnitude; a negative bound never admits a difference.
    static bool approximatelyEqual(double a, double b, GeometryTolerance tolerance);
};

} // namespace vantiro
