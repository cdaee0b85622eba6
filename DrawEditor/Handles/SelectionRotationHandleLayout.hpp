// The rotation handle of a box: a small round handle a fixed 24 view points beyond the middle of the
// box's own top side, turning with the box, joined to that side by a connector that stops at the handle's
// edge. It is hit by distance from its centre, not by its square.
#pragma once

#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"

#include <optional>

namespace vantiro {

struct SelectionRotationHandleViewPlacement {
    Point viewAnchor;
    Point viewCenter;
    Rect viewFrame;
    Point viewConnectorEnd;

    bool operator==(const SelectionRotationHandleViewPlacement&) const = default;
};

struct SelectionRotationHandleLayout {
    // From the anchor to the handle's centre.
    static constexpr double handleOffset = 24;
    // The hit radius, and the connector's gap to the centre.
    static constexpr double handleRadius = 4;
    static constexpr double handleSize = 8;

    SelectionHandleTarget target;
    ElementGeometry geometry;
    // The middle of the box's top side, where the connector starts.
    Point viewAnchor;
    Point viewCenter;
    // The 8 by 8 square round the centre: painted, and the frame of its hit region.
    Rect viewFrame;
    Point viewConnectorEnd;

    // None for a non-finite step or a zero zoom.
    static std::optional<SelectionRotationHandleViewPlacement>
    viewPlacement(const ElementGeometry& geometry, const ViewportTransform& transform);
    // The handle of one element's box, or of a selection's frame.
    static std::optional<SelectionRotationHandleLayout>
    make(SelectionHandleTarget target, const ElementGeometry& geometry, const ViewportTransform& transform);
    static std::optional<SelectionRotationHandleLayout>
    make(const ElementID& id, const ElementGeometry& geometry, const ViewportTransform& transform);

    // Within the hit radius of the centre; the corners of the square do not count.
    bool contains(Point viewPoint) const;
    std::optional<ElementID> elementID() const { return target.elementID(); }

    bool operator==(const SelectionRotationHandleLayout&) const = default;
};

} // namespace vantiro
