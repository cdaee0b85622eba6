// Where a label's frame goes: the origin of its frame and the rotation it takes from its container.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"

namespace vantiro {

struct BoundTextPlacement {
    Point origin;
    Angle angle;

    bool operator==(const BoundTextPlacement&) const = default;
};

} // namespace vantiro
