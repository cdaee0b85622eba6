// What laying a text out for an edit gives: the text element with its new payload and frame, the layout
// that measured it, the layout it is drawn with, and its container when the container had to grow.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawRendering/Text/TextLayout.hpp"

#include <optional>

namespace vantiro {

struct TextEditDerivation {
    Element element;
    TextLayout layout;
    TextLayout presentation;
    std::optional<Element> container;

    bool operator==(const TextEditDerivation&) const = default;
};

} // namespace vantiro
