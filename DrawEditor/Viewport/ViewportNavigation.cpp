/*
 * Computes new viewports without changing any state. The core is zoom: it clamps the target, finds
 * the scene point under the anchor at the old zoom, then solves for the origin that puts this
 * point back under the anchor at the new one. The other zoom operations only choose a target and
 * leave the clamping to it, while pan keeps the zoom and shifts the origin.
 */
#include "DrawEditor/Viewport/ViewportNavigation.hpp"

#include "DrawEditor/Viewport/ZoomPolicy.hpp"

namespace vantiro {

using Finite::isFinite;

namespace ViewportNavigation {

namespace {
// One axis of pan: a delta of 50 at zoom 2 moves an origin of 100 to 75. The quotient has its own
// test because a small zoom can make it overflow.
std::optional<Scalar> pannedAxis(double origin, double delta, double zoom) {
    if (zoom == 0.0)
        return std::nullopt;
    const double q = delta / zoom;
    if (!isFinite(q))
        return std::nullopt;
    return Scalar::make(origin - q);
}
} // namespace

std::optional<Viewport> pan(const Viewport& viewport, Vector byViewDelta) {
    const double zoom = viewport.zoom().value();
    const Point origin = viewport.originInScene();
    const std::optional<Scalar> x = pannedAxis(origin.x.value(), byViewDelta.dx.value(), zoom);
    if (!x)
        return std::nullopt;
    const std::optional<Scalar> y = pannedAxis(origin.y.value(), byViewDelta.dy.value(), zoom);
    if (!y)
        return std::nullopt;
    return Viewport::make(Point{*x, *y}, viewport.zoom());
}

std::optional<Viewport> zoom(const ViewportTransform& transform, double to, Point anchorInView) {
    const std::optional<Scalar> clamped = ZoomPolicy::clamp(to);
    if (!clamped)
        return std::nullopt;
    const Viewport& current = transform.viewport();
    // Returning early keeps the origin exact, free of rounding from the trip through the scene and
    // back. CanvasZoomActions compares the result with the current viewport to tell that a step
    // has no effect.
    if (clamped->value() == current.zoom().value())
        return current;
    const std::optional<Point> anchorInScene = transform.viewToScene(anchorInView);
    if (!anchorInScene)
        return std::nullopt;
    const Point boundsOrigin = transform.metrics().logicalBounds().origin();
    const double newZoom = clamped->value();
    // From origin -100 at zoom 1, an anchor 200 points into the view lies over scene x 100; at
    // zoom 2 the offset is 100, so the new origin is 0.
    const double offsetX = (anchorInView.x.value() - boundsOrigin.x.value()) / newZoom;
    if (!isFinite(offsetX))
        return std::nullopt;
    const std::optional<Scalar> x = Scalar::make(anchorInScene->x.value() - offsetX);
    if (!x)
        return std::nullopt;
    const double offsetY = (anchorInView.y.value() - boundsOrigin.y.value()) / newZoom;
    if (!isFinite(offsetY))
        return std::nullopt;
    const std::optional<Scalar> y = Scalar::make(anchorInScene->y.value() - offsetY);
    if (!y)
        return std::nullopt;
    return Viewport::make(Point{*x, *y}, *clamped);
}

std::optional<Viewport> zoomIn(const ViewportTransform& transform, Point anchorInView) {
    return zoom(transform, transform.viewport().zoom().value() + ZoomPolicy::step, anchorInView);
}

std::optional<Viewport> zoomOut(const ViewportTransform& transform, Point anchorInView) {
    return zoom(transform, transform.viewport().zoom().value() - ZoomPolicy::step, anchorInView);
}

std::optional<Viewport> actualSize(const ViewportTransform& transform, Point anchorInView) {
    return zoom(transform, ZoomPolicy::actualSize, anchorInView);
}

std::optional<Viewport> magnify(const ViewportTransform& transform, double by, Point anchorInView) {
    // Without this test a factor of 0 or below would be clamped to the lowest zoom and pass as a
    // valid request.
    if (!isFinite(by) || !(by > 0.0))
        return std::nullopt;
    const double product = transform.viewport().zoom().value() * by;
    if (!isFinite(product))
        return std::nullopt;
    return zoom(transform, product, anchorInView);
}

} // namespace ViewportNavigation

} // namespace vantiro
