/*
 * Passes pointer presses, drags, releases and modifier changes to one gesture session, and hands
 * what the session finds to the canvas projection through three callbacks set at construction. A
 * press carries a captured transform, snapshot, handle layout and grid snap context; later calls
 * bring only a point, modifiers and a time. The cursor state is worked out from the session on
 * each request, so no copy of it can go stale here.
 */
#include "DrawEditor/CanvasView/SelectionGestureRoute.hpp"

#include "DrawEditor/HitTesting/SceneHitTester.hpp"

namespace vantiro {

SelectionGestureRoute::SelectionGestureRoute(EditorSession& session,
                                             std::shared_ptr<GestureLifecycleSink> sink,
                                             const ElementProviders& providers,
                                             const std::shared_ptr<CanvasProjection>& projection,
                                             ElementQueryCache& queryCache)
    : gesture_(
          session, SceneHitTester{HitTestPolicy::standard()}, GestureThreshold::standard(),
          SelectionTransformSupport{std::move(sink), providers},
          [weak = std::weak_ptr(projection)](const std::optional<ArrowTargetState>& state) {
              // The callback is stored in the session, so a strong pointer would make the route
              // keep the projection alive; once the projection is gone, the update is dropped.
              if (const std::shared_ptr<CanvasProjection> projection = weak.lock())
                  projection->setArrowTargetState(state);
          },
          [weak = std::weak_ptr(projection)](const std::optional<MarqueeSelection>& marquee) {
              if (const std::shared_ptr<CanvasProjection> projection = weak.lock())
                  projection->setMarquee(marquee);
          },
          [weak = std::weak_ptr(projection)](const std::optional<ActiveTransformAffordance>& affordance) {
              if (const std::shared_ptr<CanvasProjection> projection = weak.lock())
                  projection->applyActiveTransformAffordance(affordance);
          }) {
    gesture_.setQueryCache(&queryCache);
}

bool SelectionGestureRoute::press(Point atView, GestureModifiers modifiers, double timestamp,
                                  const SelectionPressCapture& capture) {
    gesture_.press(atView, modifiers, timestamp, capture.transform, capture.snapshot, capture.handleLayout,
                   capture.gridSnapContext);
    // Read after the press, because the session itself decides whether the press starts a gesture.
    return gesture_.isLive();
}

void SelectionGestureRoute::drag(Point toView, GestureModifiers modifiers, double timestamp) {
    gesture_.drag(toView, modifiers, timestamp);
}

void SelectionGestureRoute::release(Point atView, GestureModifiers modifiers, double timestamp) {
    gesture_.release(atView, modifiers, timestamp);
}

void SelectionGestureRoute::updateModifiers(GestureModifiers modifiers, double timestamp) {
    gesture_.updateModifiers(modifiers, timestamp);
}

SelectionTransformCursorState SelectionGestureRoute::cursorState() const {
    const std::optional<ActiveTransformAffordance>& affordance = gesture_.activeTransformAffordance();
    SelectionTransformCursorState state;
    // Either source is enough: an active affordance on a rotation handle, or the session reporting
    // a rotation.
    state.isRotating = (affordance && affordance->handle.isRotation()) || gesture_.isRotating();
    // Left unset outside a resize, which the caller reads as having no resize cursor to show.
    if (gesture_.isResizing())
        state.resizeHandle = gesture_.activeResizeHandle();
    return state;
}

} // namespace vantiro
