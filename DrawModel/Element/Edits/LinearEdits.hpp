// The edits of lines and arrows: their points, their two ends, their bindings and their arrowheads.
// Points come in scene units; the frame is re-derived as the bounding box of the unrotated points and the
// points are stored relative to it, the same form the factory and restore give every linear element.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/Values/Arrowhead.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <span>

namespace vantiro {

namespace ElementEdits {

// Replaces every point and clears the last committed point. An absent angle keeps the current one; a
// given angle is stored as given.
std::expected<Element, ElementMutationError> replacingLinearPoints(const Element& element,
                                                                   std::span<const Point> points,
                                                                   std::optional<Angle> angle,
                                                                   const ElementProviders& providers);

// Puts the two ends of a two-point line or arrow on the given scene points, keeping its angle.
std::expected<Element, ElementMutationError> movingEndpoints(const Element& element, Point start, Point end,
                                                             const ElementProviders& providers);

// Absent removes a binding. The bound shapes' back-references are reconciled elsewhere.
std::expected<Element, ElementMutationError> replacingBindings(const Element& element,
                                                               std::optional<ElementBinding> start,
                                                               std::optional<ElementBinding> end,
                                                               const ElementProviders& providers);

// Absent removes an arrowhead.
std::expected<Element, ElementMutationError> replacingLinearStyle(const Element& element,
                                                                  std::optional<Arrowhead> startArrowhead,
                                                                  std::optional<Arrowhead> endArrowhead,
                                                                  const ElementProviders& providers);

} // namespace ElementEdits

namespace ElementMutation {

// The frame of the result is centred on the midpoint of the two ends, so that turning the stored points
// by the kept angle about the frame centre puts them back on the requested ends. Bindings are kept.
std::expected<Element, ElementMutationError> moveEndpoints(const Element& element, Point start, Point end,
                                                           const ClockProvider& clock,
                                                           const RandomProvider& random);

} // namespace ElementMutation

} // namespace vantiro
