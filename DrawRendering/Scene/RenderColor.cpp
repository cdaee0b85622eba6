/*
 * Makes colours with channels held in [0, 1].
 */
#include "DrawRendering/Scene/RenderColor.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {
namespace {

// Infinity is not finite, so it gives 0, not 1.
double clampChannel(double value) {
    if (!std::isfinite(value) || value < 0)
        return 0;
    return std::min(value, 1.0);
}

} // namespace

RenderColor RenderColor::make(double red, double green, double blue, double alpha) {
    return RenderColor{clampChannel(red), clampChannel(green), clampChannel(blue), clampChannel(alpha)};
}

// The factor is clamped before multiplying: alpha 0.5 with factor 3 stays 0.5.
RenderColor RenderColor::applyingOpacity(double factor) const {
    const double opacity = std::isfinite(factor) && factor >= 0 ? std::min(factor, 1.0) : 0.0;
    return make(red, green, blue, alpha * opacity);
}

} // namespace vantiro
