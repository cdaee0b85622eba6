// The select tool as the canvas's pointer routing sees it: the last handler of a press with the select
// tool, and a running interaction that gets the drags, the release, modifier changes and Escape. The select
// tool's gesture session stands behind it; the canvas owns the route.
#pragma once

#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawEditor/Handles/SelectionHandleKinds.hpp"
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <optional>

namespace vantiro {

// What a press captures for the select tool: the frame's transform, the committed drawing, the handles
// shown and the grid snapping of the press.
struct SelectionPressCapture {
    ViewportTransform transform;
    SceneSnapshot snapshot;
    std::optional<SelectionHandleLayout> handleLayout;
    GridSnapContext gridSnapContext;
};

// Which handle a running transform holds, for the cursor.
struct SelectionTransformCursorState {
    bool isRotating = false;
    // The box handle a running resize shows.
    std::optional<SelectionBoxHandleKind> resizeHandle;
};

class CanvasSelectionRoute {
public:
    virtual ~CanvasSelectionRoute() = default;

    // Pointing or drawing a marquee.
    virtual bool isLive() const = 0;
    // A live route is cancelled first. Whether the route is now live.
    virtual bool press(Point atView, GestureModifiers modifiers, double timestamp,
                       const SelectionPressCapture& capture) = 0;
    virtual void drag(Point toView, GestureModifiers modifiers, double timestamp) = 0;
    virtual void release(Point atView, GestureModifiers modifiers, double timestamp) = 0;
    virtual void updateModifiers(GestureModifiers modifiers, double timestamp) = 0;
    // The selection from before the press comes back. False only when the store refused to cancel.
    virtual bool cancel() = 0;
    virtual SelectionTransformCursorState cursorState() const = 0;
};

} // namespace vantiro
