/*
 * Builds metrics only for a backing scale above zero; the double overload validates through
 * Scalar::make first, then defers to the other.
 */
#include "DrawEditor/Viewport/CanvasMetrics.hpp"

namespace vantiro {

std::optional<CanvasMetrics> CanvasMetrics::make(Rect logicalBounds, Scalar backingScale) {
    // The negated comparison would reject NaN too.
    if (!(backingScale.value() > 0.0))
        return std::nullopt;
    return CanvasMetrics(logicalBounds, backingScale);
}

std::optional<CanvasMetrics> CanvasMetrics::make(Rect logicalBounds, double backingScale) {
    const std::optional<Scalar> checked = Scalar::make(backingScale);
    if (!checked)
        return std::nullopt;
    return make(logicalBounds, *checked);
}

} // namespace vantiro
