// Where an element lies: its unrotated frame in scene units, whose origin is the element's local origin,
// and its rotation about the frame's centre.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/ModelHash.hpp"

namespace vantiro {

struct ElementGeometry {
    Rect frame;
    Angle angle;

    bool operator==(const ElementGeometry&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementGeometry> {
    std::size_t operator()(const vantiro::ElementGeometry& geometry) const {
        return vantiro::detail::ModelHash::of(geometry.frame, geometry.angle);
    }
};
