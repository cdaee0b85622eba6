// The zoom limits and steps every navigation operation keeps to.
#pragma once

#include "DrawGeometry/Scalar.hpp"

#include <algorithm>
#include <optional>

namespace vantiro {

namespace ZoomPolicy {
struct Range {
    double lowerBound;
    double upperBound;
};
inline constexpr Range range{0.1, 30.0};
// Added or subtracted, never multiplied: zooming in from 1 gives 1.1, 1.2000000000000002, ...
inline constexpr double step = 0.1;
inline constexpr double actualSize = 1.0;

// None for a non-finite value.
inline std::optional<Scalar> clamp(double value) {
    const std::optional<Scalar> checked = Scalar::make(value);
    if (!checked)
        return std::nullopt;
    return Scalar::make(std::min(std::max(value, range.lowerBound), range.upperBound));
}
} // namespace ZoomPolicy

} // namespace vantiro
