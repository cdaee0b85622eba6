// How the editor lays a label out inside its container, whichever gesture changed it (typing, an endpoint
// drag, a resize): the text is wrapped to the room the container offers, a shape too short for it grows
// (from its top, its centre or its origin, never in width; lines and arrows never grow), and the label is
// placed by its alignments. Also a new empty label for a container, styled from the drawing defaults, and
// the container's back-reference to a label added or removed. Stateless.
#pragma once

#include "DrawEditor/BoundText/BoundTextEditError.hpp"
#include "DrawEditor/BoundText/TextEditDerivation.hpp"
#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Defaults/DrawingDefaults.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextResizeAnchor.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <string>

namespace vantiro {

namespace BoundTextEdit {

// Providers that give an edit of the element its own identifier, update time and version nonce: the
// version still rises when something changes, the stamps stay.
ElementProviders stampKeepingProviders(const Element& element);

// The width the container leaves the label; none when it is not a container, the label not a text, or
// the width not positive.
std::optional<double> usableWidth(const Element& container, const Element& label);

// The label with the text laid out in the container. keepsStamps gives the label and a grown container
// their stamp-keeping providers instead of the given ones.
std::expected<TextEditDerivation, BoundTextEditError>
layout(const Element& label, const Element& container, const std::string& text, BoundTextResizeAnchor anchor,
       bool keepsStamps, const TextLayoutProducing& engine, const ElementProviders& providers);

// The defaults' text style stroked in the container's stored stroke colour, or in the default text
// colour when the container's outline is transparent.
ElementStyle labelStyle(const Element& container, const DrawingDefaults& defaults);

// A new empty label for the container: the defaults' text size and font, centred both ways, an empty frame
// sized by its first layout: at the middle of the drawn path on an arrow with more or fewer than two
// points (the label stays centred there), at the origin otherwise.
std::expected<Element, BoundTextEditError>
makeBoundText(const Element& container, const DrawingDefaults& defaults, const ElementProviders& providers);

// The container listing the label once as a "text" bound element; unchanged when it already does.
std::expected<Element, ElementMutationError>
containerLinkingLabel(const Element& container, const ElementID& label, const ElementProviders& providers);
// The container without any entry for the label; unchanged when it has none. An emptied list stays empty.
std::expected<Element, ElementMutationError>
containerUnlinkingLabel(const Element& container, const ElementID& label, const ElementProviders& providers);

} // namespace BoundTextEdit

} // namespace vantiro
