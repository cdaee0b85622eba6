/*
 * Turns the four corner handles of a built box into a plain outline by looking each one up by kind
 * and keeping its view centre, so the order of the handles in the box does not matter.
 */
#include "DrawEditor/Handles/SelectionGroupFrameOutline.hpp"

#include "DrawEditor/Handles/SelectionBoxHandleLayout.hpp"

namespace vantiro {

std::optional<SelectionGroupFrameOutline>
SelectionGroupFrameOutline::make(const SelectionBoxHandleLayout& boxLayout) {
    const auto topLeft = boxLayout.handle(SelectionBoxHandleKind::topLeft);
    const auto topRight = boxLayout.handle(SelectionBoxHandleKind::topRight);
    const auto bottomRight = boxLayout.handle(SelectionBoxHandleKind::bottomRight);
    const auto bottomLeft = boxLayout.handle(SelectionBoxHandleKind::bottomLeft);
    if (!topLeft || !topRight || !bottomRight || !bottomLeft)
        return std::nullopt;
    return SelectionGroupFrameOutline{topLeft->viewCenter, topRight->viewCenter, bottomRight->viewCenter,
                                      bottomLeft->viewCenter};
}

} // namespace vantiro
