/*
 * Forwards pointer events to the shared navigation session, whose own drag state is the only state
 * used.
 */
#include "DrawEditor/CanvasView/PanInteraction.hpp"

namespace vantiro {

bool PanInteraction::begin(const CanvasPointerEvent&, Point atView) {
    if (!navigation_.isArmed() || navigation_.isDragging())
        return false;
    navigation_.beginDrag(atView);
    return true;
}

void PanInteraction::move(const CanvasPointerEvent& event) {
    if (event.viewPoint)
        navigation_.drag(*event.viewPoint);
}

void PanInteraction::finish(const CanvasPointerEvent&) {
    navigation_.endDrag();
}

// Succeeds without a drag too, leaving the session untouched in that case.
bool PanInteraction::cancel() {
    if (navigation_.isDragging())
        navigation_.cancelDrag();
    return true;
}

} // namespace vantiro
