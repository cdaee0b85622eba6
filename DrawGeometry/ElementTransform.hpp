// The two maps of one element: from its local coordinates (origin at the top-left of the unrotated
// frame, x right, y down) to the scene, and back. The rotation turns about the frame's centre. Either both
// maps exist or the element transform does not.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"

#include <optional>

namespace vantiro {

struct ElementTransform {
    AffineTransform2D localToWorldTransform;
    AffineTransform2D worldToLocalTransform;

    static std::optional<ElementTransform> make(Rect frame, Angle angle);

    std::optional<Point> toWorld(Point local) const;
    std::optional<Point> toLocal(Point world) const;

    bool operator==(const ElementTransform&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementTransform> {
    std::size_t operator()(const vantiro::ElementTransform& transform) const {
        std::size_t seed = std::hash<vantiro::AffineTransform2D>{}(transform.localToWorldTransform);
        vantiro::GeometryHash::combine(
            seed, std::hash<vantiro::AffineTransform2D>{}(transform.worldToLocalTransform));
        return seed;
    }
};
