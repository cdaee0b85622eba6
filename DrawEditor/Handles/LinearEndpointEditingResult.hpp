// The two scene positions of a two-point line or arrow: where its ends stand, or where an endpoint drag
// starts from.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"

namespace vantiro {

struct LinearEndpointEditingResult {
    Point start;
    Point end;

    Point point(LinearEndpoint endpoint) const { return endpoint == LinearEndpoint::end ? end : start; }

    bool operator==(const LinearEndpointEditingResult&) const = default;
};

} // namespace vantiro
