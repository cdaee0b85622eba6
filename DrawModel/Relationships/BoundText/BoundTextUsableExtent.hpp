// The room a container offers its label. A small container can offer zero or negative room; the value is
// kept as computed so that callers can see by how much the label does not fit.
#pragma once

#include "DrawGeometry/Scalar.hpp"

namespace vantiro {

struct BoundTextUsableExtent {
    Scalar width;
    Scalar height;

    bool operator==(const BoundTextUsableExtent&) const = default;
};

} // namespace vantiro
