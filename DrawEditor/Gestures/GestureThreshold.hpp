// How far the pointer must travel from the press, in view points, before a drawing or transform gesture
// stores anything; shorter movements are clicks. Measured in view points so that it does not depend on
// the zoom.
#pragma once

#include "DrawGeometry/Scalar.hpp"

#include <cstdio>
#include <cstdlib>

namespace vantiro {

class GestureThreshold {
public:
    // The distance must be greater than 0.
    explicit GestureThreshold(Scalar viewPoints) : viewPoints_(viewPoints) {
        if (!(viewPoints.value() > 0.0)) {
            std::fputs("GestureThreshold needs a distance greater than 0\n", stderr);
            std::abort();
        }
    }

    static const GestureThreshold& standard() {
        static const GestureThreshold threshold(Scalar::constant(4.0));
        return threshold;
    }

    Scalar viewPoints() const { return viewPoints_; }

    bool operator==(const GestureThreshold&) const = default;

private:
    Scalar viewPoints_;
};

} // namespace vantiro
