// Where a label's frame goes: the origin of its frame and the rotation it takes from its container.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"

struct BoundTextPlacement {
    Point origin;
    Angle angle;

    bool operator==(const BoundTextPlacement&) const = default;
};
