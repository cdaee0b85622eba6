// The version rule every element edit ends with: an edit that changes nothing hands back the element it
// was given and draws nothing; one that changes it raises the version by one, draws a fresh nonce and
// then reads the clock. The render cache relies on this to rebuild exactly the elements that changed.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>

namespace vantiro {

namespace detail {

namespace VersionRule {

// The candidate replaces the element's common fields; kind and extra properties stay shared. When the
// candidate equals the current common fields the element itself comes back.
std::expected<Element, ElementMutationError> settle(const Element& element, ElementCommon candidate,
                                                    const ClockProvider& clock, const RandomProvider& random);

// As above with a rebuilt payload too: unchanged only when both equal the current ones.
std::expected<Element, ElementMutationError> settle(const Element& element, ElementCommon candidate,
                                                    ElementKind candidateKind, const ClockProvider& clock,
                                                    const RandomProvider& random);

// For edits that have already decided, by a quicker test, that the element changes: raises the version
// without comparing again.
std::expected<Element, ElementMutationError> raise(const Element& element, ElementCommon candidate,
                                                   const ClockProvider& clock, const RandomProvider& random);
std::expected<Element, ElementMutationError> raise(const Element& element, ElementCommon candidate,
                                                   ElementKind candidateKind, const ClockProvider& clock,
                                                   const RandomProvider& random);

} // namespace VersionRule

} // namespace detail

} // namespace vantiro
