// The edits that apply to elements of every kind: moving, rotating and re-centring, replacing
// relationships, geometry or style, applying measured text metrics, giving an order key and deleting;
// and the equivalence of two states of an element apart from their edit stamps.
// The ElementEdits forms take the providers and are what the editor calls; the ElementMutation forms
// take only the clock and the random source, for the scene and the relationship repairs.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Vector.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Element/Records/ElementRelationships.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>

namespace vantiro {

namespace ElementEdits {

// Moves the frame origin by the vector; points of lines and ink are frame-relative and stay as they are.
std::expected<Element, ElementMutationError> translated(const Element& element, Vector by,
                                                        const ElementProviders& providers);

// Stores the angle normalised into (-pi, pi]. An angle that denotes the current direction changes
// nothing, even when the stored angle lies outside that range.
std::expected<Element, ElementMutationError> rotated(const Element& element, Angle to,
                                                     const ElementProviders& providers);

// Puts the frame's centre on the point, size kept, and stores the normalised angle; used to rotate one
// element of a multi-selection about the selection's pivot.
std::expected<Element, ElementMutationError> repositioned(const Element& element, Point center, Angle angle,
                                                          const ElementProviders& providers);

std::expected<Element, ElementMutationError> replacingRelationships(const Element& element,
                                                                    ElementRelationships relationships,
                                                                    const ElementProviders& providers);

// Text, the four shapes and ink. A line or arrow is refused: its frame follows its points. Ink is carried
// into the new frame. The angle is stored as given.
std::expected<Element, ElementMutationError>
replacingGeometry(const Element& element, ElementGeometry geometry, const ElementProviders& providers);

std::expected<Element, ElementMutationError> replacingStyle(const Element& element, ElementStyle style,
                                                            const ElementProviders& providers);

// After a text layout: the measured payload replaces the current one (keeping the current payload's
// unknown keys), and the geometry too when one is given.
std::expected<Element, ElementMutationError> applyingTextMetrics(const Element& element,
                                                                 const TextElement& metrics,
                                                                 std::optional<ElementGeometry> geometry,
                                                                 const ElementProviders& providers);

// An unsupported element takes the key without a new version: order keys are the scene's business.
std::expected<Element, ElementMutationError> reindexed(const Element& element, FractionalIndex to,
                                                       const ElementProviders& providers);

std::expected<Element, ElementMutationError> markedDeleted(const Element& element, bool isDeleted,
                                                           const ElementProviders& providers);

// Equal in every field except version, versionNonce and updated: a recorded state still matches the
// element in place when only its edit stamps differ.
bool isEquivalent(const Element& element, const Element& to);

} // namespace ElementEdits

namespace ElementMutation {

std::expected<Element, ElementMutationError> replaceRelationships(const Element& element,
                                                                  ElementRelationships relationships,
                                                                  const ClockProvider& clock,
                                                                  const RandomProvider& random);

std::expected<Element, ElementMutationError> replaceGeometry(const Element& element, ElementGeometry geometry,
                                                             const ClockProvider& clock,
                                                             const RandomProvider& random);

std::expected<Element, ElementMutationError>
reindex(const Element& element, FractionalIndex to, const ClockProvider& clock, const RandomProvider& random);

std::expected<Element, ElementMutationError>
setDeleted(const Element& element, bool isDeleted, const ClockProvider& clock, const RandomProvider& random);

} // namespace ElementMutation

} // namespace vantiro
