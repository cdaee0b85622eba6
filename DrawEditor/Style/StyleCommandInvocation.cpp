#include "DrawEditor/Style/StyleCommandInvocation.hpp"

namespace vantiro {

StyleField StyleCommandInvocation::field() const {
    if (const Arrowhead* arrowhead = getIf<Arrowhead>())
        return arrowhead->end == ArrowheadEnd::start ? StyleField::startArrowhead : StyleField::endArrowhead;
    // The cases before the arrowhead change follow the fields' order.
    return static_cast<StyleField>(value_.index());
}

} // namespace vantiro
