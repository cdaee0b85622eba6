// The select tool behind the canvas's selection seam: its gesture session over the canvas's store sink,
// publishing the marquee, the dragged handle and the arrow target into the canvas's projection, and
// answering the cursor of a running rotation or resize.
#pragma once

#include "DrawEditor/Canvas/CanvasProjection.hpp"
#include "DrawEditor/CanvasView/CanvasSelectionRoute.hpp"
#include "DrawEditor/HitTesting/ElementQueryCache.hpp"
#include "DrawEditor/SelectTool/SelectionGestureSession.hpp"

#include <memory>

namespace vantiro {

class SelectionGestureRoute final : public CanvasSelectionRoute {
public:
    // The projection is held weakly; the cache is the canvas's and must outlive the route.
    SelectionGestureRoute(EditorSession& session, std::shared_ptr<GestureLifecycleSink> sink,
                          const ElementProviders& providers,
                          const std::shared_ptr<CanvasProjection>& projection, ElementQueryCache& queryCache);

    bool isLive() const override { return gesture_.isLive(); }
    bool press(Point atView, GestureModifiers modifiers, double timestamp,
               const SelectionPressCapture& capture) override;
    void drag(Point toView, GestureModifiers modifiers, double timestamp) override;
    void release(Point atView, GestureModifiers modifiers, double timestamp) override;
    void updateModifiers(GestureModifiers modifiers, double timestamp) override;
    bool cancel() override { return gesture_.cancel(); }
    SelectionTransformCursorState cursorState() const override;

    const SelectionGestureSession& gesture() const { return gesture_; }

private:
    SelectionGestureSession gesture_;
};

} // namespace vantiro
