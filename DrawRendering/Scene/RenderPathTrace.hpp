// An element's selection outline: the paths its builder marked as traced, in the element's local
// coordinates, with the map into the scene. The editor strokes them around a selected element.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/GeometryPath.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <vector>

namespace vantiro {

struct RenderPathTrace {
    ElementID id;
    AffineTransform2D localToScene;
    std::vector<GeometryPath> paths; // in primitive order

    bool operator==(const RenderPathTrace&) const = default;
};

} // namespace vantiro
