// The range of coordinates a document holds. Beyond it a reader repairs the value (a coordinate, size,
// point, fixed point or baseline beyond the magnitude) or reads a line whose points span more than the
// extent as a deleted stub, so an element outside it would not reopen as it was saved. The document codec
// reads under these magnitudes by default; the store refuses any edit that would take a live element
// outside them.
#pragma once

#include "DrawModel/Element/Element.hpp"

namespace vantiro {

namespace StorableRange {

inline constexpr double maximumCoordinateMagnitude = 1'000'000.0;
// The width or height of the points of a line or arrow, and of a triangle, which is stored as a line.
inline constexpr double maximumLinearExtent = 75'000.0;

// Every value the document stores for the element lies within the range. A deleted element always
// holds: it reads back deleted, whatever it holds.
bool holds(const Element& element);

// The edit takes the element outside the range: `after` does not hold while `before` (absent for a new
// element) did. An element already outside can still be edited, so nothing that loaded is stuck.
bool leaves(const Element* before, const Element& after);

} // namespace StorableRange

} // namespace vantiro
