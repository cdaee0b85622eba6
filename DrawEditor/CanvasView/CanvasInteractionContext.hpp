// What the canvas's interactions read of the canvas they run on: its window's session, store and drawing
// defaults, its projection with the frame's transform and grid snapping, and the text editor's route.
#pragma once

#include "DrawEditor/Canvas/CanvasProjection.hpp"
#include "DrawEditor/CanvasView/CanvasTextEditingRoute.hpp"
#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"

namespace vantiro {

class CanvasInteractionContext {
public:
    virtual EditorSession& session() const = 0;
    virtual EditorStore& store() const = 0;
    virtual DrawingDefaultsAccess& drawingDefaults() const = 0;
    virtual CanvasProjection& projection() const = 0;
    virtual ViewportTransform canvasTransform() const = 0;
    virtual GridSnapContext gridSnapContext() const = 0;
    // None: the canvas edits no text.
    virtual CanvasTextEditingRoute* textEditingRoute() const = 0;

protected:
    ~CanvasInteractionContext() = default;
};

} // namespace vantiro
