/*
 * Adds the conversions that go beyond mapping a single point between view and scene.
 * visibleSceneRect sends the view's corners through viewToScene and gives no rectangle if one of
 * them fails, whereas the affine form has no way to report failure. The backing conversions use
 * only the backing scale, so the viewport plays no part in them.
 */
#include "DrawEditor/Viewport/ViewportTransform.hpp"

#include <array>

namespace vantiro {

using Finite::isFinite;

std::optional<Rect> ViewportTransform::visibleSceneRect() const {
    const std::array<Point, 4> viewCorners = metrics_.logicalBounds().corners();
    std::array<Point, 4> sceneCorners;
    for (std::size_t i = 0; i < viewCorners.size(); ++i) {
        const std::optional<Point> corner = viewToScene(viewCorners[i]);
        if (!corner)
            return std::nullopt;
        sceneCorners[i] = *corner;
    }
    const std::optional<Rect> shown = Rect::boundingPoints(sceneCorners);
    if (!shown)
        return std::nullopt;
    // The padding is one backing pixel in scene units: backing scale 2 at zoom 4 makes 8 pixels
    // per unit, so each side grows by 0.125.
    const double pixelsPerSceneUnit = metrics_.backingScale().value() * viewport_.zoom().value();
    if (!isFinite(pixelsPerSceneUnit) || !(pixelsPerSceneUnit > 0.0))
        return std::nullopt;
    const std::optional<Scalar> pad = Scalar::make(1.0 / pixelsPerSceneUnit);
    if (!pad)
        return std::nullopt;
    return shown->expanded(*pad);
}

AffineTransform2D ViewportTransform::sceneToViewAffineTransform() const {
    const double zoom = viewport_.zoom().value();
    const Point origin = viewport_.originInScene();
    const Point boundsOrigin = metrics_.logicalBounds().origin();
    // The same mapping as sceneToView, multiplied out: origin 100, zoom 2 and bounds origin 10
    // give -190, and scene x 100 lands on 200 - 190 = 10.
    const double tx = boundsOrigin.x.value() - origin.x.value() * zoom;
    const double ty = boundsOrigin.y.value() - origin.y.value() * zoom;
    return AffineTransform2D::make(zoom, 0.0, 0.0, zoom, tx, ty).value_or(AffineTransform2D::identity());
}

std::optional<Point> ViewportTransform::viewToBacking(Point viewPoint) const {
    const double scale = metrics_.backingScale().value();
    return Point::make(viewPoint.x.value() * scale, viewPoint.y.value() * scale);
}

std::optional<Point> ViewportTransform::backingToView(Point backingPoint) const {
    const double scale = metrics_.backingScale().value();
    if (scale == 0.0)
        return std::nullopt;
    return Point::make(backingPoint.x.value() / scale, backingPoint.y.value() / scale);
}

} // namespace vantiro
