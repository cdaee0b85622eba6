// The end segment an arrowhead sits on: the tip of the line and the nearest point that is not on the tip,
// from which the segment comes. The arrowhead points from `from` towards `tip`.
#pragma once

#include "DrawGeometry/Point.hpp"

namespace vantiro {

struct ArrowheadDirection {
    Point tip;
    Point from;

    bool operator==(const ArrowheadDirection&) const = default;
};

} // namespace vantiro
