/*
 * Maps an element's kind to its label shape class, splitting linear elements into arrows and lines
 * by their type.
 */
#include "DrawModel/Relationships/BoundText/BoundTextContainerKind.hpp"

#include "DrawModel/Element/Element.hpp"

namespace vantiro {

std::optional<BoundTextContainerKind> boundTextContainerKind(const Element& element) {
    switch (element.kind().which()) {
    case ElementKind::Case::rectangle:
        return BoundTextContainerKind::rectangle;
    case ElementKind::Case::ellipse:
        return BoundTextContainerKind::ellipse;
    case ElementKind::Case::diamond:
        return BoundTextContainerKind::diamond;
    case ElementKind::Case::triangle:
        return BoundTextContainerKind::triangle;
    case ElementKind::Case::linear:
        // The pointer is used unchecked because the case just matched says the element is linear.
        return element.kind().asLinear()->type() == LinearElementType::arrow ? BoundTextContainerKind::arrow
                                                                             : BoundTextContainerKind::line;
    case ElementKind::Case::text:
    case ElementKind::Case::freeDraw:
    case ElementKind::Case::unsupported:
        return std::nullopt;
    }
    // Each listed case returns above, so this is reached only by a value outside them.
    return std::nullopt;
}

} // namespace vantiro
