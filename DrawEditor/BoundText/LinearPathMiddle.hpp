// The point halfway along a line or arrow as it is drawn: along its straight segments, or along the smooth
// curve through its points when its roundness draws it curved. A new label on a bent arrow starts there.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Element.hpp"

#include <optional>

namespace vantiro {

namespace LinearPathMiddle {

// In scene coordinates, the element's rotation applied; none for an element that is not a line or an
// arrow, has fewer than two points, or whose path is not finite.
std::optional<Point> of(const Element& element);

} // namespace LinearPathMiddle

} // namespace vantiro
