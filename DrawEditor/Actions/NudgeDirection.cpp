/*
 * Turns a nudge direction into its raw name, its title or a step vector, and a raw name back into
 * a direction, by using the enumerator's value as an array index.
 */
#include "DrawEditor/Actions/NudgeDirection.hpp"

#include <cmath>
#include <cstddef>

namespace vantiro {

namespace NudgeDirections {

namespace {
// Listed in the order of the enumerators, so up, with value 2, finds "up". allCases must keep that
// order too, because fromRawValue returns allCases[i] for a match at i.
constexpr std::array<std::string_view, 4> nudgeRawValues{"left", "right", "up", "down"};
constexpr std::array<std::string_view, 4> nudgeTitles{"Left", "Right", "Up", "Down"};
} // namespace

std::string_view rawValue(NudgeDirection direction) {
    return nudgeRawValues[static_cast<std::size_t>(direction)];
}

std::optional<NudgeDirection> fromRawValue(std::string_view rawValue) {
    for (std::size_t i = 0; i < nudgeRawValues.size(); ++i)
        if (nudgeRawValues[i] == rawValue)
            return allCases[i];
    return std::nullopt;
}

std::string_view title(NudgeDirection direction) {
    return nudgeTitles[static_cast<std::size_t>(direction)];
}

std::optional<Vector> offset(NudgeDirection direction, double step) {
    if (!std::isfinite(step))
        return std::nullopt;
    // A step of 10 gives (-10, 0) for left and (0, -10) for up.
    switch (direction) {
    case NudgeDirection::left:
        return Vector::make(-step, 0.0);
    case NudgeDirection::right:
        return Vector::make(step, 0.0);
    case NudgeDirection::up:
        return Vector::make(0.0, -step);
    case NudgeDirection::down:
        return Vector::make(0.0, step);
    }
    return std::nullopt;
}

} // namespace NudgeDirections

} // namespace vantiro
