/*
 * Turns an element's geometry and a viewport transform into a selection box's corner squares and
 * side bands, and tells which of them lie under a view point. The oriented scene corners are
 * mapped to view points, each gets an upright square, and the sides then span those same points. A
 * step that fails drops the whole box rather than a part of it. The finished layout holds plain
 * values that the hit queries only read, so it must be built again when the geometry or the
 * transform changes.
 */
#include "DrawEditor/Handles/SelectionBoxHandleLayout.hpp"

#include "DrawEditor/Handles/SelectedElementStates.hpp"
#include "DrawEditor/Handles/SelectionHandleKinds.hpp"
#include "DrawEditor/Selection/SelectionOutlines.hpp"
#include "DrawGeometry/Finite.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantiro {

namespace {

// The square of the handle size centred on a view point.
std::optional<Rect> boxHandleSquare(Point center) {
    const double half = SelectionBoxHandleLayout::handleSize / 2;
    const double x = center.x.value() - half;
    const double y = center.y.value() - half;
    if (!Finite::isFinite(x) || !Finite::isFinite(y))
        return std::nullopt;
    return Rect::make(x, y, SelectionBoxHandleLayout::handleSize, SelectionBoxHandleLayout::handleSize);
}

double boxViewDistance(Point a, Point b) {
    const double dx = a.x.value() - b.x.value();
    const double dy = a.y.value() - b.y.value();
    return std::sqrt(dx * dx + dy * dy);
}

void sortBoxHitsByDistance(std::vector<OrderedHandleHit>& hits) {
    // The strict comparison and the stable sort together leave equally near hits in the order they
    // were collected.
    std::stable_sort(hits.begin(), hits.end(), [](const OrderedHandleHit& a, const OrderedHandleHit& b) {
        return a.distance < b.distance;
    });
}

} // namespace

// Projects the point onto the side's line, limits the projection to the two ends and measures from
// there. For a side from (0, 0) to (100, 0), the point (30, 3) projects at t = 0.3 and lies 3
// away; the point (103, 0) would project at t = 1.03, is held at 1 and is also 3 away.
double SelectionBoxSide::distance(Point toView) const {
    const double sx = viewStart.x.value();
    const double sy = viewStart.y.value();
    const double dx = viewEnd.x.value() - sx;
    const double dy = viewEnd.y.value() - sy;
    const double px = toView.x.value() - sx;
    const double py = toView.y.value() - sy;
    const double lengthSquared = dx * dx + dy * dy;
    // A side whose ends coincide has no direction and would divide by zero below, so the distance
    // to its start is taken instead.
    if (!(lengthSquared > 0))
        return std::sqrt(px * px + py * py);
    const double t = std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0);
    const double ox = px - t * dx;
    const double oy = py - t * dy;
    return std::sqrt(ox * ox + oy * oy);
}

bool SelectionBoxSide::contains(Point viewPoint) const {
    return distance(viewPoint) <= SelectionBoxHandleLayout::sideBandHalfWidth;
}

std::optional<SelectionBoxHandlesAndSides>
SelectionBoxHandleLayout::handlesAndSides(const ElementGeometry& geometry,
                                          const ViewportTransform& transform) {
    // The corners must come in the order of SelectionBoxHandleKinds::corners, since the loop pairs
    // the two by index.
    const std::optional<std::array<Point, 4>> corners = orientedFrameCorners(geometry);
    if (!corners)
        return std::nullopt;
    SelectionBoxHandlesAndSides result;
    result.handles.reserve(4);
    // Indexed by the kind's case number, so only the four corner slots are filled; the edge slots
    // keep their default and must not be read through the lambda below.
    std::array<Point, 8> viewCorners{};
    for (std::size_t i = 0; i < corners->size(); ++i) {
        const std::optional<Point> center = transform.sceneToView((*corners)[i]);
        if (!center)
            return std::nullopt;
        const std::optional<Rect> square = boxHandleSquare(*center);
        if (!square)
            return std::nullopt;
        const SelectionBoxHandleKind kind = SelectionBoxHandleKinds::corners[i];
        result.handles.push_back(SelectionBoxHandle{kind, *center, *square});
        viewCorners[static_cast<std::size_t>(kind)] = *center;
    }
    const auto corner = [&viewCorners](SelectionBoxHandleKind kind) {
        return viewCorners[static_cast<std::size_t>(kind)];
    };
    using Kind = SelectionBoxHandleKind;
    // Each row names a side and its two end corners, going round the box so that the end of one
    // side is the start of the next.
    const std::array<std::array<Kind, 3>, 4> sideEnds{{{Kind::top, Kind::topLeft, Kind::topRight},
                                                       {Kind::right, Kind::topRight, Kind::bottomRight},
                                                       {Kind::bottom, Kind::bottomRight, Kind::bottomLeft},
                                                       {Kind::left, Kind::bottomLeft, Kind::topLeft}}};
    result.sides.reserve(4);
    for (const auto& [kind, from, to] : sideEnds) {
        const std::array<Point, 2> ends{corner(from), corner(to)};
        const std::optional<Rect> box = Rect::boundingPoints(ends);
        if (!box)
            return std::nullopt;
        // A level side from (0, 0) to (100, 0) gets a box from (-4, -4) to (104, 4). The box of a
        // slanted side covers more than its band, so hits are decided by distance and not by this
        // rectangle.
        const std::optional<Rect> band = box->expanded(Scalar::constant(sideBandHalfWidth));
        if (!band)
            return std::nullopt;
        result.sides.push_back(SelectionBoxSide{kind, ends[0], ends[1], *band});
    }
    return result;
}

bool SelectionBoxHandleLayout::supportsBoxHandles(const Element& element) {
    const ElementCommon& common = element.common();
    if (common.isDeleted || common.locked)
        return false;
    switch (element.kind().which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::triangle:
        return true;
    case ElementKind::Case::text:
        return !element.kind().asText()->containerID().has_value();
    case ElementKind::Case::freeDraw:
        // A perfectly level stroke, say 50 wide and 0 high, gets no box here, though it may still
        // get a rotation handle from SelectionHandleLayout.
        return !element.kind().asFreeDraw()->isDot() && common.geometry.frame.width().value() > 0 &&
               common.geometry.frame.height().value() > 0;
    case ElementKind::Case::linear:
    case ElementKind::Case::unsupported:
        return false;
    }
    return false;
}

std::optional<SelectionBoxHandleLayout>
SelectionBoxHandleLayout::make(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& selection,
                               const std::optional<GesturePreview>& preview,
                               const ViewportTransform& transform) {
    const std::optional<Element> element = SelectedElementStates::single(snapshot, selection, preview);
    if (!element || !supportsBoxHandles(*element))
        return std::nullopt;
    const ElementGeometry& geometry = element->common().geometry;
    std::optional<SelectionBoxHandlesAndSides> built = handlesAndSides(geometry, transform);
    if (!built)
        return std::nullopt;
    return SelectionBoxHandleLayout{SelectionHandleTarget::element(element->id()), geometry,
                                    std::move(built->handles), std::move(built->sides)};
}

// Tests the upright square, not a circle: a point 3 right of and 3 below a centre is a hit at
// distance 4.24, beyond the half size of 4.
std::vector<OrderedHandleHit> SelectionBoxHandleLayout::handleHits(Point atView) const {
    std::vector<OrderedHandleHit> hits;
    for (const SelectionBoxHandle& handle : handles)
        if (handle.viewFrame.contains(atView))
            hits.push_back(
                OrderedHandleHit{HandleHitRegion{target, selectionHandleKind(handle.kind), handle.viewFrame},
                                 boxViewDistance(atView, handle.viewCenter), true});
    sortBoxHitsByDistance(hits);
    return hits;
}

std::vector<OrderedHandleHit> SelectionBoxHandleLayout::sideHits(Point atView) const {
    std::vector<OrderedHandleHit> hits;
    for (const SelectionBoxSide& side : sides) {
        // Measured once and used both as the test and as the rank. The region carries the wider
        // viewBounds, so a point inside that rectangle need not be a hit.
        const double distance = side.distance(atView);
        if (distance <= sideBandHalfWidth)
            hits.push_back(OrderedHandleHit{
                HandleHitRegion{target, selectionHandleKind(side.kind), side.viewBounds}, distance, false});
    }
    sortBoxHitsByDistance(hits);
    return hits;
}

// Corners come first even when a side is nearer. With a corner at (0, 0) and the top side running
// right from it, the point (3, 1) is 3.16 from the corner and 1 from the side, yet the corner
// leads.
std::vector<HandleHitRegion> SelectionBoxHandleLayout::hitRegions(Point atView) const {
    std::vector<HandleHitRegion> regions;
    for (OrderedHandleHit& hit : handleHits(atView))
        regions.push_back(std::move(hit.region));
    for (OrderedHandleHit& hit : sideHits(atView))
        regions.push_back(std::move(hit.region));
    return regions;
}

std::vector<HandleHitRegion> SelectionBoxHandleLayout::hitRegions() const {
    std::vector<HandleHitRegion> regions;
    regions.reserve(handles.size() + sides.size());
    for (const SelectionBoxHandle& handle : handles)
        regions.push_back(HandleHitRegion{target, selectionHandleKind(handle.kind), handle.viewFrame});
    for (const SelectionBoxSide& side : sides)
        regions.push_back(HandleHitRegion{target, selectionHandleKind(side.kind), side.viewBounds});
    return regions;
}

std::vector<Point> SelectionBoxHandleLayout::handleCenters() const {
    std::vector<Point> centers;
    centers.reserve(handles.size());
    for (const SelectionBoxHandle& handle : handles)
        centers.push_back(handle.viewCenter);
    return centers;
}

std::optional<SelectionBoxHandle> SelectionBoxHandleLayout::handle(SelectionBoxHandleKind kind) const {
    for (const SelectionBoxHandle& handle : handles)
        if (handle.kind == kind)
            return handle;
    return std::nullopt;
}

// A box whose sides were cleared, as for a multi-selection holding text, gives none whatever the
// kind.
std::optional<SelectionBoxSide> SelectionBoxHandleLayout::side(SelectionBoxHandleKind kind) const {
    for (const SelectionBoxSide& side : sides)
        if (side.kind == kind)
            return side;
    return std::nullopt;
}

} // namespace vantiro
