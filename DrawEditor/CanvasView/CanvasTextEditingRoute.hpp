// The in-place text editor as the canvas sees it: a press that may start or end an edit, Return editing the
// selected shape's label, and the finishing of a live edit when the pointer goes elsewhere, the window
// closes or the canvas goes away. The overlay controller stands behind it (CanvasTextEntry); a canvas
// without a route edits no text.
#pragma once

#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Lifecycle/EditorCanvasLifecycle.hpp"
#include "DrawEditor/TextOverlay/TextEditFinishReason.hpp"
#include "DrawGeometry/Point.hpp"

namespace vantiro {

class CanvasTextEditingRoute {
public:
    virtual ~CanvasTextEditingRoute() = default;

    virtual bool hasLiveEdit() const = 0;
    // False only when the edit could not be finished and stays on screen.
    virtual bool finish(TextEditFinishReason reason) = 0;
    // The close's finish, as the lifecycle contract weighs it.
    virtual EditorCanvasLifecycle::TextEditSettlement finishForClose() = 0;
    // Gives the keyboard back to an edit that stays open.
    virtual void refocus() = 0;
    // A press with the text tool, or a double press with the select tool. Whether an edit started.
    virtual bool press(Point atView, GestureModifiers modifiers, int clickCount) = 0;
    // Return with one shape, line or arrow selected. Whether an edit started.
    virtual bool beginLabelEditingForSelection() = 0;
    // The viewport or metrics changed.
    virtual void layoutOverlay() = 0;
    // The canvas goes away: the overlay and its edit go too.
    virtual void tearDown() = 0;
};

} // namespace vantiro
