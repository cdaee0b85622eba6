// Where an element lies: its unrotated frame in scene units, whose origin is the element's local origin,
// and its rotation about the frame's centre.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/ModelHash.hpp"

struct ElementGeometry {
    Rect frame;
    Angle angle;

    bool operator==(const ElementGeometry&) const = default;
};

template <> struct std::hash<ElementGeometry> {
    std::size_t operator()(const ElementGeometry& geometry) const {
        return ModelHash::of(geometry.frame, geometry.angle);
    }
};
