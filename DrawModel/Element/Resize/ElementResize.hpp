// The resize of one element of a multi-selection: the editor's resize gesture computes two factors along
// the selection box's axes and the anchor that stays fixed, and maps every selected element, as it was
// when the gesture began, through here. Equal factors scale uniformly about the anchor whatever the
// element's rotation; unequal ones stretch it along the selection's axes, each kind in its own way. The
// element keeps its angle, style, identity, order key, relationships and custom data; bound labels and
// arrow bindings are left to the callers and the store's repairs.
//
// These are the element's own edits; Element belongs to the model, so they live beside the other edits
// in ElementEdits and follow the same version rule.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>

namespace vantiro {

namespace ElementEdits {

// Only the selection's angle is read. Refuses an unsupported element first, then any factor not above 0
// (no flips, no collapse). Equal factors scale uniformly; under unequal ones a shape's own width and
// height take the factors whatever its angle, lines, arrows and ink have their scene points stretched and
// are rebuilt around their own angle, and text is refused with incompatibleKind.
std::expected<Element, ElementMutationError> resized(const Element& element, const ElementGeometry& selection,
                                                     Scalar scaleX, Scalar scaleY, Point anchor,
                                                     const ElementProviders& providers);

// The uniform case alone: frame centre moved away from the anchor and size multiplied by the factor,
// points, ink and font size scaled with it. A factor of exactly 1 returns the element as it is.
std::expected<Element, ElementMutationError> scaled(const Element& element, Scalar by, Point about,
                                                    const ElementProviders& providers);

} // namespace ElementEdits

} // namespace vantiro
