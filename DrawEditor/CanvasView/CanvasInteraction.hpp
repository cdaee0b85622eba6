// One kind of pointer interaction on the canvas (a pan, a drawing, a stroke, the select tool, or a press
// that acts at once), as the canvas controller drives it. At a press the controller offers the press to its
// interactions in their fixed order; the first that takes it owns the drags, the release, the modifier
// changes and Escape until it is no longer live. What an interaction shows while it runs (a preview, a
// marquee, a handle, an arrow target) it publishes into the canvas's projection or the store; the cursor of
// a captured handle it answers here. Widget-free: the canvas's tests drive every kind headless.
#pragma once

#include "DrawEditor/CanvasView/CanvasCursor.hpp"
#include "DrawEditor/CanvasView/CanvasInputEvents.hpp"
#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawGeometry/Point.hpp"

#include <optional>

namespace vantiro {

class CanvasInteraction {
public:
    virtual ~CanvasInteraction() = default;

    // Whether this interaction takes the press at `atView` (the press's finite point). A taken press is
    // offered to no other interaction; one that acts at once (a click) takes it without becoming live.
    virtual bool begin(const CanvasPointerEvent& press, Point atView) = 0;
    // Running: it gets the drags and the release, and Escape cancels it.
    virtual bool isLive() const { return false; }
    // A pan changes the view alone: key commands still run during one, and a deactivation resets it with
    // the rest of the navigation instead of cancelling it.
    virtual bool editsDocument() const { return true; }
    virtual void move(const CanvasPointerEvent& /*event*/) {}
    // The release; one without a finite point gives up what it would have committed.
    virtual void finish(const CanvasPointerEvent& /*event*/) {}
    virtual void updateModifiers(GestureModifiers /*modifiers*/, double /*timestamp*/) {}
    // Escape, focus loss, deactivation or the canvas leaving its window: what ran goes back to how it was
    // before the press. Harmless when not live. False only when the store refused to cancel.
    virtual bool cancel() { return true; }
    // The cursor of a handle the interaction holds, shown over every hover cursor.
    virtual std::optional<CanvasCursor> capturedCursor() const { return std::nullopt; }
};

} // namespace vantiro
