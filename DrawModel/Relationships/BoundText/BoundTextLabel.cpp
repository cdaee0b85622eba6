/*
 * Copies what label placement needs out of a text element; the size and the frame start equal, and
 * a caller may change either alone.
 */
#include "DrawModel/Relationships/BoundText/BoundTextLabel.hpp"

#include "DrawModel/Element/Element.hpp"

namespace vantiro {

std::optional<BoundTextLabel> BoundTextLabel::from(const Element& element) {
    const TextElement* text = element.kind().asText();
    if (!text)
        return std::nullopt;
    const Rect& frame = element.common().geometry.frame;
    return BoundTextLabel{frame.size(), text->fontSize(), text->textAlign(), text->verticalAlign(), frame};
}

} // namespace vantiro
