// The four directions the arrow keys move the selection in, and the offset of one step. Scene y grows
// downward, so up is a negative y.
#pragma once

#include "DrawGeometry/Vector.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace vantiro {

enum class NudgeDirection { left, right, up, down };

namespace NudgeDirections {
inline constexpr std::array<NudgeDirection, 4> allCases{NudgeDirection::left, NudgeDirection::right,
                                                        NudgeDirection::up, NudgeDirection::down};

std::string_view rawValue(NudgeDirection direction);
// Exact: "Left" names no direction.
std::optional<NudgeDirection> fromRawValue(std::string_view rawValue);
// "Left", "Right", "Up", "Down".
std::string_view title(NudgeDirection direction);
// None for a step that is not finite.
std::optional<Vector> offset(NudgeDirection direction, double step);
} // namespace NudgeDirections

} // namespace vantiro
