// How a bound arrow end is placed, read from its binding's mode: routed to the target's outline and stood
// off by the binding gap, pinned to the binding's fixed point, or left where it is.
#pragma once

#include <cstddef>
#include <functional>

namespace vantiro {

struct ElementBinding;

enum class ArrowBindingRouting { outline, anchor, inert };

// Without a fixed point nothing can be recomputed; the modes "orbit" and "inside" are compared exactly,
// and any other mode text leaves the end alone.
ArrowBindingRouting arrowBindingRouting(const ElementBinding& binding);

} // namespace vantiro
