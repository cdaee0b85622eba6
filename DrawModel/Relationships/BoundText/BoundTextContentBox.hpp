// The unrotated box, in scene units, inside which a label is aligned.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextUsableExtent.hpp"

namespace vantiro {

struct BoundTextContentBox {
    Point origin;
    BoundTextUsableExtent usable;

    bool operator==(const BoundTextContentBox&) const = default;
};

} // namespace vantiro
