#include "DrawModel/Relationships/BoundText/BoundTextLabel.hpp"

#include "DrawModel/Element/Element.hpp"

namespace vantiro {

std::optional<BoundTextLabel> BoundTextLabel::from(const Element& element) {
    const TextElement* text = element.kind().asText();
    if (!text)
        return std::nullopt;
    return BoundTextLabel{element.common().geometry.frame.size(), text->fontSize(), text->textAlign(),
                          text->verticalAlign()};
}

} // namespace vantiro
