// What the label geometry needs to know of a container: its shape class, unrotated frame, rotation and,
// for lines and arrows, the points that the label sits between.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextContainerKind.hpp"

#include <optional>
#include <vector>

namespace vantiro {

class Element;

struct BoundTextContainer {
    BoundTextContainerKind kind = BoundTextContainerKind::rectangle;
    Rect frame;
    Angle angle;
    // Relative to the frame origin; empty for the closed shapes.
    std::vector<Point> localPoints;

    // Deleted and locked elements are described like any other; none for a text, free-draw or
    // unsupported element.
    static std::optional<BoundTextContainer> from(const Element& element);

    bool operator==(const BoundTextContainer&) const = default;
};

} // namespace vantiro
