/*
 * Gathers what label placement reads from an element, after boundTextContainerKind has decided
 * whether it can hold a label.
 */
#include "DrawModel/Relationships/BoundText/BoundTextContainer.hpp"

#include "DrawModel/Element/Element.hpp"

namespace vantiro {

std::optional<BoundTextContainer> BoundTextContainer::from(const Element& element) {
    const std::optional<BoundTextContainerKind> kind = boundTextContainerKind(element);
    if (!kind)
        return std::nullopt;
    const ElementGeometry& geometry = element.common().geometry;
    std::vector<Point> points;
    // Points are copied for lines and arrows alike, though placement only reads an arrow's.
    if (const LinearElement* linear = element.kind().asLinear())
        points = linear->points();
    return BoundTextContainer{*kind, geometry.frame, geometry.angle, std::move(points)};
}

} // namespace vantiro
