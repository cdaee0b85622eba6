/*
 * Narrows the full set of selection handles to the eight that belong to the box, leaving the
 * others without a value.
 */
#include "DrawEditor/Handles/HandleHitRegion.hpp"

namespace vantiro {

std::optional<SelectionBoxHandleKind> boxHandleKind(SelectionHandleKind kind) {
    switch (kind) {
    case SelectionHandleKind::topLeft:
        return SelectionBoxHandleKind::topLeft;
    case SelectionHandleKind::top:
        return SelectionBoxHandleKind::top;
    case SelectionHandleKind::topRight:
        return SelectionBoxHandleKind::topRight;
    case SelectionHandleKind::right:
        return SelectionBoxHandleKind::right;
    case SelectionHandleKind::bottomRight:
        return SelectionBoxHandleKind::bottomRight;
    case SelectionHandleKind::bottom:
        return SelectionBoxHandleKind::bottom;
    case SelectionHandleKind::bottomLeft:
        return SelectionBoxHandleKind::bottomLeft;
    case SelectionHandleKind::left:
        return SelectionBoxHandleKind::left;
    // These are listed instead of using a default, so a compiler can warn when a new handle kind
    // is not handled here.
    case SelectionHandleKind::rotation:
    case SelectionHandleKind::linearStart:
    case SelectionHandleKind::linearEnd:
        return std::nullopt;
    }
    // Reached only by a value outside the enumerators.
    return std::nullopt;
}

} // namespace vantiro
