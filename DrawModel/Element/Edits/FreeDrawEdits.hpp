// The edits of freehand ink: replacing the stroke (given in scene units and normalised into a frame and a
// frame-relative path), replacing the stroke options, and carrying the ink into a new frame when the
// geometry of a free-draw element is replaced.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Ink/FreeDrawStrokeOptions.hpp"
#include "DrawModel/Element/Ink/InkPath.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>

namespace vantiro {

namespace ElementEdits {

// An absent angle keeps the current one; a given angle is stored as given. simulatePressure never
// changes, so the path's pressures must agree with it.
std::expected<Element, ElementMutationError> replacingInkPath(const Element& element, const InkPath& path,
                                                              std::optional<Angle> angle,
                                                              const ElementProviders& providers);

// The path and the frame stay as they are.
std::expected<Element, ElementMutationError> replacingFreeDrawOptions(const Element& element,
                                                                      FreeDrawStrokeOptions options,
                                                                      const ElementProviders& providers);

} // namespace ElementEdits

namespace ElementMutation {

// The frame is re-derived from the ink. An unsupported element fails here with incompatibleKind.
std::expected<Element, ElementMutationError> replaceInkPath(const Element& element, const InkPath& path,
                                                            Angle angle, const ClockProvider& clock,
                                                            const RandomProvider& random);

// The free-draw branch of replaceGeometry: the ink is scaled from the old frame into the new one and
// the frame re-derived from it. An old frame of zero width or height cannot be scaled from.
std::expected<Element, ElementMutationError> replaceFreeDrawGeometry(const Element& element,
                                                                     ElementGeometry geometry,
                                                                     const ClockProvider& clock,
                                                                     const RandomProvider& random);

} // namespace ElementMutation

} // namespace vantiro
