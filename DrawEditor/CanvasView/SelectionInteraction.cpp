/*
 * Offers a press to the selection route while the select tool is active, sends the rest of the
 * gesture to the same route, and turns the route's rotation or resize state into a cursor. move
 * and finish use the route without testing it, so they may be called only after begin has
 * succeeded.
 */
#include "DrawEditor/CanvasView/SelectionInteraction.hpp"

namespace vantiro {

bool SelectionInteraction::begin(const CanvasPointerEvent& press, Point atView) {
    if (context_.session().activeTool() != ToolID::select || !route_)
        return false;
    const CanvasProjection& projection = context_.projection();
    const SelectionPressCapture capture{context_.canvasTransform(), projection.snapshot(),
                                        projection.handleLayout(), context_.gridSnapContext()};
    return route_->press(atView, press.modifiers, press.timestamp, capture);
}

void SelectionInteraction::move(const CanvasPointerEvent& event) {
    if (event.viewPoint)
        route_->drag(*event.viewPoint, event.modifiers, event.timestamp);
}

void SelectionInteraction::finish(const CanvasPointerEvent& event) {
    // A release without a view point has nowhere to end the gesture, so the gesture is cancelled;
    // a move without one is merely skipped.
    if (event.viewPoint)
        route_->release(*event.viewPoint, event.modifiers, event.timestamp);
    else
        route_->cancel();
}

void SelectionInteraction::updateModifiers(GestureModifiers modifiers, double timestamp) {
    if (isLive())
        route_->updateModifiers(modifiers, timestamp);
}

std::optional<CanvasCursor> SelectionInteraction::capturedCursor() const {
    if (!route_)
        return std::nullopt;
    const SelectionTransformCursorState state = route_->cursorState();
    // Rotation is tested first and needs no handle layout, unlike the resize cursor below.
    if (state.isRotating)
        return CanvasCursor::rotation();
    if (!state.resizeHandle)
        return std::nullopt;
    const std::optional<SelectionHandleLayout>& layout = context_.projection().handleLayout();
    const SelectionBoxHandleLayout* box = layout ? layout->boxLayout() : nullptr;
    if (box == nullptr)
        return std::nullopt;
    // The box's angle is part of the choice, since the same handle points another way on the
    // screen once the box is turned.
    const std::optional<SemanticResizeDirection> direction =
        SemanticResizeDirections::from(*state.resizeHandle, box->geometry.angle);
    return direction ? std::optional(CanvasCursor::resize(*direction)) : std::nullopt;
}

} // namespace vantiro
