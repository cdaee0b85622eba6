/*
 * Places the handle in the box's own coordinates first, where the top side lies at y = 0, then
 * maps the points to the scene and on to the view, so the box's rotation comes from the element
 * transform alone. Both make overloads go through viewPlacement and store its four results beside
 * the target and geometry, which lets contains work without any transform. A step that yields no
 * value ends the whole computation with none, so a layout is either complete or absent.
 */
#include "DrawEditor/Handles/SelectionRotationHandleLayout.hpp"

#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/Finite.hpp"

#include <cmath>

namespace vantiro {

std::optional<SelectionRotationHandleViewPlacement>
SelectionRotationHandleLayout::viewPlacement(const ElementGeometry& geometry,
                                             const ViewportTransform& transform) {
    const std::optional<ElementTransform> element = ElementTransform::make(geometry.frame, geometry.angle);
    if (!element)
        return std::nullopt;
    const double zoom = transform.viewport().zoom().value();
    if (zoom == 0.0)
        return std::nullopt;
    // Dividing by the zoom cancels the scaling of sceneToView: at zoom 2 the offset is 12 scene
    // units, which is 24 view points again.
    const std::optional<Scalar> offset = Scalar::make(handleOffset / zoom);
    if (!offset)
        return std::nullopt;
    const std::optional<Scalar> halfWidth = Scalar::make(geometry.frame.width().value() * 0.5);
    if (!halfWidth)
        return std::nullopt;
    // Local y grows downward from the top side, so a point beyond it has a negative y.
    const std::optional<Scalar> above = Scalar::make(-offset->value());
    if (!above)
        return std::nullopt;
    const std::optional<Point> sceneAnchor =
        element->localToWorldTransform.apply(Point{*halfWidth, Scalar::zero()});
    const std::optional<Point> sceneCenter = element->localToWorldTransform.apply(Point{*halfWidth, *above});
    if (!sceneAnchor || !sceneCenter)
        return std::nullopt;
    const std::optional<Point> anchor = transform.sceneToView(*sceneAnchor);
    const std::optional<Point> center = transform.sceneToView(*sceneCenter);
    if (!anchor || !center)
        return std::nullopt;
    const double half = handleSize / 2;
    // Stays upright however the box is turned; a centre at (100, 50) gives the square from (96,
    // 46) to (104, 54).
    const std::optional<Rect> frame =
        Rect::make(center->x.value() - half, center->y.value() - half, handleSize, handleSize);
    if (!frame)
        return std::nullopt;
    const std::optional<Vector> toCenter = center->vectorFrom(*anchor);
    if (!toCenter)
        return std::nullopt;
    const std::optional<Vector> unit = toCenter->normalized();
    if (!unit)
        return std::nullopt;
    // Steps back from the centre towards the anchor by the radius: anchor (100, 74) and centre
    // (100, 50) give the unit (0, -1) and the end (100, 54).
    const std::optional<Point> connectorEnd =
        Point::make(center->x.value() + -handleRadius * unit->dx.value(),
                    center->y.value() + -handleRadius * unit->dy.value());
    if (!connectorEnd)
        return std::nullopt;
    return SelectionRotationHandleViewPlacement{*anchor, *center, *frame, *connectorEnd};
}

std::optional<SelectionRotationHandleLayout>
SelectionRotationHandleLayout::make(SelectionHandleTarget target, const ElementGeometry& geometry,
                                    const ViewportTransform& transform) {
    const std::optional<SelectionRotationHandleViewPlacement> placement = viewPlacement(geometry, transform);
    if (!placement)
        return std::nullopt;
    return SelectionRotationHandleLayout{std::move(target),     geometry,
                                         placement->viewAnchor, placement->viewCenter,
                                         placement->viewFrame,  placement->viewConnectorEnd};
}

std::optional<SelectionRotationHandleLayout>
SelectionRotationHandleLayout::make(const ElementID& id, const ElementGeometry& geometry,
                                    const ViewportTransform& transform) {
    return make(SelectionHandleTarget::element(id), geometry, transform);
}

// The edge counts: an offset of (3, 2) is about 3.6 away and hits, while (3, 3) is about 4.2 away
// and misses though it lies in the square.
bool SelectionRotationHandleLayout::contains(Point viewPoint) const {
    const double dx = viewPoint.x.value() - viewCenter.x.value();
    const double dy = viewPoint.y.value() - viewCenter.y.value();
    return std::sqrt(dx * dx + dy * dy) <= handleRadius;
}

} // namespace vantiro
