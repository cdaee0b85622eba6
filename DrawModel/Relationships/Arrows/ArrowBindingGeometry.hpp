// Where a bound arrow end lies. A binding records its anchor as a pair of
// ratios of the target's unrotated frame; these functions turn scene points
// into such ratios and back, give the scene positions of arrow ends, and
// recompute where a bound end must lie once its target or the arrow's far end
// has moved. Every step is finite-checked; anything that cannot be computed
// gives no value.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"
#include "DrawModel/Relationships/Arrows/ArrowTerminal.hpp"

#include <optional>

namespace vantiro {

class Element;

namespace ArrowBindingGeometry {

// The ratios of a scene point on the target, not clamped. A side narrower than
// the binding gap is divided by the gap instead, so that a zero-width frame
// still gives a finite ratio.
std::optional<Point> fixedPoint(Point forPoint, const Element& on);

// The scene point of a ratio pair, each ratio clamped to [-10, 10] first.
std::optional<Point> point(Point forFixedPoint, const Element& on);

// The scene point of the terminal's fixed point on its target; none without a
// fixed point.
std::optional<Point> fixedPointLocation(const ArrowTerminal& terminal);

// The scene position of one end of a two-point line or arrow; none for any
// other element.
std::optional<Point> endpointLocation(LinearEndpoint endpoint, const Element& of);

// The point the arrow's far end offers as a direction: the far end's anchor
// when it is bound with a fixed point, otherwise the far end's current
// position.
std::optional<Point> oppositeReferencePoint(const ArrowTerminal& terminal,
                                            const std::optional<ArrowTerminal>& opposite);

// Where the terminal's end must lie; none when it is not to be recomputed (no
// fixed point, an inert mode, an opposite terminal of another arrow or of the
// same end, or a step that cannot be computed).
std::optional<Point> boundEndpointLocation(const ArrowTerminal& terminal,
                                           const std::optional<ArrowTerminal>& opposite);

} // namespace ArrowBindingGeometry

} // namespace vantiro
