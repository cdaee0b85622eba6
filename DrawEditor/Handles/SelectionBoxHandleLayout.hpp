// The box round a selected shape, text or ink stroke, or round a multi-selection, in view points: four
// painted corner squares and four invisible bands along the sides that grab a side anywhere along its
// length. The names of the handles are the box's own sides before rotation, so a turned box keeps them.
#pragma once

#include "DrawEditor/Handles/HandleHitRegion.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

// A painted corner square.
struct SelectionBoxHandle {
    SelectionBoxHandleKind kind;
    Point viewCenter;
    // 8 by 8, centred on the corner.
    Rect viewFrame;

    bool operator==(const SelectionBoxHandle&) const = default;
};

// An invisible grab band along one side.
struct SelectionBoxSide {
    SelectionBoxHandleKind kind;
    Point viewStart;
    Point viewEnd;
    // The box of the two ends grown by the band's half width.
    Rect viewBounds;

    // From the point to the nearest point of the side, so the band has rounded ends.
    double distance(Point toView) const;
    // Within the band's half width of the side.
    bool contains(Point viewPoint) const;

    bool operator==(const SelectionBoxSide&) const = default;
};

struct SelectionBoxHandlesAndSides {
    std::vector<SelectionBoxHandle> handles;
    std::vector<SelectionBoxSide> sides;

    bool operator==(const SelectionBoxHandlesAndSides&) const = default;
};

struct SelectionBoxHandleLayout {
    static constexpr double handleSize = 8;
    // Half the width of a side's grab band.
    static constexpr double sideBandHalfWidth = 4;

    SelectionHandleTarget target;
    ElementGeometry geometry;
    // topLeft, topRight, bottomRight, bottomLeft.
    std::vector<SelectionBoxHandle> handles;
    // top, right, bottom, left; none for a multi-selection holding text.
    std::vector<SelectionBoxSide> sides;

    // The handles and sides of a box; none when a step is not finite. There is no minimum size: a
    // degenerate box has four coincident handles.
    static std::optional<SelectionBoxHandlesAndSides> handlesAndSides(const ElementGeometry& geometry,
                                                                      const ViewportTransform& transform);
    // Live, unlocked shapes, texts that are not labels and ink strokes with some width and height that
    // are not dots; never lines, arrows or unsupported elements.
    static bool supportsBoxHandles(const Element& element);
    // The box of the only selected live element when it gets one and its handles can be built.
    static std::optional<SelectionBoxHandleLayout> make(const SceneSnapshot& snapshot,
                                                        const std::unordered_set<ElementID>& selection,
                                                        const std::optional<GesturePreview>& preview,
                                                        const ViewportTransform& transform);

    // The corner squares holding the point (borders included), nearest centre first, ties in handle order.
    std::vector<OrderedHandleHit> handleHits(Point atView) const;
    // The sides within the band's half width of the point, nearest first, ties in side order; invisible.
    std::vector<OrderedHandleHit> sideHits(Point atView) const;
    // The regions of the handle hits, then of the side hits.
    std::vector<HandleHitRegion> hitRegions(Point atView) const;
    // Every handle's square, then every side's band.
    std::vector<HandleHitRegion> hitRegions() const;

    std::vector<Point> handleCenters() const;
    std::optional<SelectionBoxHandle> handle(SelectionBoxHandleKind kind) const;
    std::optional<SelectionBoxSide> side(SelectionBoxHandleKind kind) const;
    std::optional<ElementID> elementID() const { return target.elementID(); }

    bool operator==(const SelectionBoxHandleLayout&) const = default;
};

} // namespace vantiro
