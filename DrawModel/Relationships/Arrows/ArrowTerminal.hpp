// One validly bound end of one arrow: the arrow, which end, the element the end is bound to as the scene
// holds it, and the arrow's binding of that end. Found by the binding links, placed by the binding
// geometry, collected by the binding repair.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingRouting.hpp"

namespace vantiro {

struct ArrowTerminal {
    Element arrow;
    LinearEndpoint endpoint;
    Element target;
    ElementBinding binding;

    ArrowBindingRouting routing() const { return arrowBindingRouting(binding); }

    bool operator==(const ArrowTerminal&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ArrowTerminal> {
    std::size_t operator()(const vantiro::ArrowTerminal& terminal) const {
        return vantiro::detail::ModelHash::of(terminal.arrow, terminal.endpoint, terminal.target,
                                              terminal.binding);
    }
};
