/*
 * Pans the viewport by hand and derives the cursor from the space key, the hand tool and the
 * running drag. Handlers change that state first and then call updateCursor, which reports only
 * real changes. A drag keeps its starting viewport and pointer position, and each movement is
 * computed from those two.
 */
#include "DrawEditor/Viewport/CanvasNavigationSession.hpp"

#include "DrawGeometry/Finite.hpp"

namespace vantiro {

using Finite::isFinite;

void CanvasNavigationSession::spaceKeyDown() {
    if (spaceHeld_)
        return;
    spaceHeld_ = true;
    updateCursor();
}

void CanvasNavigationSession::spaceKeyUp() {
    if (!spaceHeld_)
        return;
    spaceHeld_ = false;
    updateCursor();
}

void CanvasNavigationSession::setHandToolChosen(bool chosen) {
    if (handToolChosen_ == chosen)
        return;
    handToolChosen_ = chosen;
    updateCursor();
}

bool CanvasNavigationSession::beginDrag(Point atView) {
    if (!isArmed() || drag_)
        return false;
    drag_ = Drag{viewportState_->viewport(), atView};
    updateCursor();
    return true;
}

void CanvasNavigationSession::drag(Point toView) {
    if (!drag_)
        return;
    const double dx = toView.x.value() - drag_->startViewPoint.x.value();
    const double dy = toView.y.value() - drag_->startViewPoint.y.value();
    // An unusable movement is skipped and the last viewport stays; the next one starts from the
    // baseline again, so nothing is lost.
    if (!isFinite(dx) || !isFinite(dy))
        return;
    const double zoom = drag_->baseline.zoom().value();
    if (!(zoom > 0.0))
        return;
    const double qx = dx / zoom;
    const double qy = dy / zoom;
    if (!isFinite(qx) || !isFinite(qy))
        return;
    const Point baselineOrigin = drag_->baseline.originInScene();
    // The origin moves against the pointer. From x 100 at zoom 2, dragging 30 view points right
    // gives 100 - 15 = 85.
    const std::optional<Point> origin =
        Point::make(baselineOrigin.x.value() - qx, baselineOrigin.y.value() - qy);
    if (!origin)
        return;
    const std::optional<Viewport> panned = Viewport::make(*origin, drag_->baseline.zoom());
    if (panned)
        viewportState_->setViewport(*panned);
}

bool CanvasNavigationSession::endDrag() {
    if (!drag_)
        return false;
    drag_.reset();
    updateCursor();
    return true;
}

void CanvasNavigationSession::cancelDrag() {
    if (!drag_)
        return;
    // Copied out first, because the baseline lives inside the drag that is about to be cleared.
    const Viewport baseline = drag_->baseline;
    drag_.reset();
    viewportState_->setViewport(baseline);
    updateCursor();
}

void CanvasNavigationSession::reset() {
    spaceHeld_ = false;
    drag_.reset();
    updateCursor();
}

void CanvasNavigationSession::updateCursor() {
    Cursor next = Cursor::arrow;
    // A drag outranks the armed state, so releasing space midway keeps the closed hand.
    if (drag_)
        next = Cursor::closedHand;
    else if (isArmed())
        next = Cursor::openHand;
    if (next == cursor_)
        return;
    // Stored before the callback, so cursor() already returns the new value inside it.
    cursor_ = next;
    if (onCursorChange_)
        onCursorChange_(cursor_);
}

} // namespace vantiro
