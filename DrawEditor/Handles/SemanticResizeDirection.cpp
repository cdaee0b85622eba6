#include "DrawEditor/Handles/SemanticResizeDirection.hpp"

#include "DrawGeometry/Finite.hpp"

#include <cmath>
#include <numbers>

namespace vantiro {

namespace {
// The outward direction of each box handle before rotation, indexed by case number; the corners are left
// unnormalised, which does not change their angle.
constexpr std::array<double, 8> resizeUnitX{-1, 0, 1, 1, 1, 0, -1, -1};
constexpr std::array<double, 8> resizeUnitY{-1, -1, -1, 0, 1, 1, 1, 0};
} // namespace

namespace SemanticResizeDirections {

std::optional<SemanticResizeDirection> from(SelectionBoxHandleKind handle, Angle angle) {
    const std::size_t index = static_cast<std::size_t>(handle);
    const double dx = resizeUnitX[index];
    const double dy = resizeUnitY[index];
    const double c = std::cos(angle.radians().value());
    const double s = std::sin(angle.radians().value());
    if (!Finite::isFinite(c) || !Finite::isFinite(s))
        return std::nullopt;
    const double x = c * dx - s * dy;
    const double y = s * dx + c * dy;
    if (!Finite::isFinite(x) || !Finite::isFinite(y) || (x == 0.0 && y == 0.0))
        return std::nullopt;
    const double octant = std::round(std::atan2(y, x) / (std::numbers::pi / 4));
    if (!Finite::isFinite(octant))
        return std::nullopt;
    return allSemanticResizeDirections[static_cast<std::size_t>(static_cast<long long>(octant) & 7)];
}

} // namespace SemanticResizeDirections

} // namespace vantiro
