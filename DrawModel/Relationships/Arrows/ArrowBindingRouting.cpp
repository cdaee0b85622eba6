/*
 * Sorts a binding into a routing by elimination. The fixed point is tested before the mode, so an
 * "orbit" binding without one is inert, not outline.
 */
#include "DrawModel/Relationships/Arrows/ArrowBindingRouting.hpp"

#include "DrawModel/Element/Records/ElementBinding.hpp"

namespace vantiro {

ArrowBindingRouting arrowBindingRouting(const ElementBinding& binding) {
    if (!binding.fixedPoint)
        return ArrowBindingRouting::inert;
    if (!binding.mode)
        return ArrowBindingRouting::outline;
    if (binding.mode->rawValue == "orbit")
        return ArrowBindingRouting::outline;
    if (binding.mode->rawValue == "inside")
        return ArrowBindingRouting::anchor;
    return ArrowBindingRouting::inert;
}

} // namespace vantiro
