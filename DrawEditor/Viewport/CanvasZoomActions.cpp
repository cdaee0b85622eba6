/*
 * One private calculation serves both the availability queries and the actions. A query runs
 * stepped and keeps only whether it gave a viewport; an action goes through perform, which runs
 * stepped again on the state as it is at that moment and passes the result to setViewport. Nothing
 * is remembered in between, so an action can still answer unavailable after its query said yes.
 */
#include "DrawEditor/Viewport/CanvasZoomActions.hpp"

#include "DrawEditor/Viewport/ViewportNavigation.hpp"
#include "DrawEditor/Viewport/ZoomPolicy.hpp"

namespace vantiro {

std::optional<Viewport> CanvasZoomActions::stepped(Step step) const {
    const std::optional<CanvasMetrics>& metrics = viewportState_->metrics();
    if (!metrics)
        return std::nullopt;
    const Rect& bounds = metrics->logicalBounds();
    // The anchor is in view coordinates, so a bounds origin other than zero counts: x from 100 to
    // 500 gives 300.
    const std::optional<Point> centre = Point::make((bounds.minX().value() + bounds.maxX().value()) / 2.0,
                                                    (bounds.minY().value() + bounds.maxY().value()) / 2.0);
    if (!centre)
        return std::nullopt;
    const Viewport& current = viewportState_->viewport();
    const ViewportTransform transform(current, *metrics);
    const double zoom = current.zoom().value();
    double target = ZoomPolicy::actualSize;
    if (step == Step::in)
        target = zoom + ZoomPolicy::step;
    else if (step == Step::out)
        target = zoom - ZoomPolicy::step;
    const std::optional<Viewport> next = ViewportNavigation::zoom(transform, target, *centre);
    // At the top of the range a step in asks for 30.1, which is clamped to 30 and comes back as
    // the current viewport.
    if (!next || *next == current)
        return std::nullopt;
    return next;
}

std::expected<void, CanvasZoomError> CanvasZoomActions::perform(Step step) const {
    const std::optional<Viewport> next = stepped(step);
    if (!next)
        return std::unexpected(CanvasZoomError::unavailable);
    viewportState_->setViewport(*next);
    return {};
}

bool CanvasZoomActions::canZoomIn() const {
    return stepped(Step::in).has_value();
}

bool CanvasZoomActions::canZoomOut() const {
    return stepped(Step::out).has_value();
}

bool CanvasZoomActions::canZoomToActualSize() const {
    return stepped(Step::actualSize).has_value();
}

std::expected<void, CanvasZoomError> CanvasZoomActions::zoomIn() const {
    return perform(Step::in);
}

std::expected<void, CanvasZoomError> CanvasZoomActions::zoomOut() const {
    return perform(Step::out);
}

std::expected<void, CanvasZoomError> CanvasZoomActions::zoomToActualSize() const {
    return perform(Step::actualSize);
}

} // namespace vantiro
