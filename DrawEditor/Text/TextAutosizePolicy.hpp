// How a text element takes the text it shows: the source laid out wrapped or unwrapped, the payload
// rebuilt from the layout, and the box given the laid-out size while the point the layout's alignment
// names stays put in the scene, measured in the box's own rotated frame, so a rotated text grows along its
// own axes. Pure functions over values.
#pragma once

#include "DrawEditor/BoundText/TextEditDerivation.hpp"
#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Text/TextEditMode.hpp"
#include "DrawEditor/Text/TextMutationMetadata.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Values/ElementProviders.hpp"
#include "Platform/ErrorUnion.hpp"

#include <cstdint>
#include <expected>
#include <string>

namespace vantiro {

enum class TextAutosizeError : std::uint8_t {
    notText,
    // Not laid out, or no final baseline that is a finite number above 0.
    layoutFailed,
    invalidGeometry,
    // The font size or line height is not above 0.
    invalidPayload,
};

// A derivation fails with the policy's own error or passes the element mutation's on.
struct TextAutosizeDerivationError : ErrorUnion<TextAutosizeError, ElementMutationError> {
    using ErrorUnion::ErrorUnion;
};

namespace TextAutosizePolicy {

// The text with the source (as typed, without wrap breaks) laid out in the mode: display text, source,
// final baseline and autoResize (true for intrinsic) from the layout, the frame resized to the layout's
// with its anchor kept. Transient metadata mutates with the element's own identifier, time and nonce,
// durable with the given providers. The presentation is the layout; there is never a container. A text
// the layout takes beyond the coordinates a document holds is refused (outsideStorableRange).
std::expected<TextEditDerivation, TextAutosizeDerivationError>
derive(const Element& element, const std::string& source, TextEditMode mode, TextMutationMetadata metadata,
       const TextLayoutProducing& engine, const ElementProviders& providers);

// The element of derive.
std::expected<Element, TextAutosizeDerivationError>
autosizedElement(const Element& element, const std::string& source, TextEditMode mode,
                 TextMutationMetadata metadata, const TextLayoutProducing& engine,
                 const ElementProviders& providers);

// The box resized to width by height with the point at fractions (anchorX, anchorY) of the old box (0 the
// left or top edge, 1 the right or bottom) fixed; the angle kept. Neither size nor fractions are clamped.
// invalidGeometry at the first step that gives no finite value or no valid rectangle.
std::expected<ElementGeometry, TextAutosizeError> resizeKeepingAnchor(const ElementGeometry& geometry,
                                                                      double width, double height,
                                                                      double anchorX, double anchorY);

} // namespace TextAutosizePolicy

} // namespace vantiro
