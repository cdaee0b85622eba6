// One of the two square handles a selected two-point line or arrow shows instead of a resize box: which
// end it drags, where it sits in view points, and whether it sits at the end's binding anchor on a shape
// rather than at the stored point. Always 8 by 8 view points, whatever the zoom.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"

#include <optional>

namespace vantiro {

struct LinearEndpointHandle {
    static constexpr double sideLength = 8.0;

    LinearEndpoint endpoint = LinearEndpoint::start;
    Point viewCenter;
    Rect viewFrame;
    bool isBound = false;

    // The handle square centred on the view point; none when a coordinate is not finite.
    static std::optional<LinearEndpointHandle> centered(LinearEndpoint endpoint, Point viewCenter,
                                                        bool isBound);

    bool operator==(const LinearEndpointHandle&) const = default;
};

} // namespace vantiro
