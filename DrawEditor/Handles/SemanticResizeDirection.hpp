// The compass direction a box handle faces on screen once the box is rotated, rounded to one of eight: it
// chooses the resize cursor under the pointer and during a resize drag.
#pragma once

#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawGeometry/Angle.hpp"

#include <array>
#include <optional>

namespace vantiro {

// Clockwise from east in view orientation (y down); the case number is the octant.
enum class SemanticResizeDirection { east, southEast, south, southWest, west, northWest, north, northEast };

inline constexpr std::array<SemanticResizeDirection, 8> allSemanticResizeDirections{
    SemanticResizeDirection::east,  SemanticResizeDirection::southEast,
    SemanticResizeDirection::south, SemanticResizeDirection::southWest,
    SemanticResizeDirection::west,  SemanticResizeDirection::northWest,
    SemanticResizeDirection::north, SemanticResizeDirection::northEast};

namespace SemanticResizeDirections {
// The handle's outward direction turned by the box's angle, rounded to the nearest octant with halves away
// from zero; none when a step is not finite.
std::optional<SemanticResizeDirection> from(SelectionBoxHandleKind handle, Angle angle);
} // namespace SemanticResizeDirections

} // namespace vantiro
