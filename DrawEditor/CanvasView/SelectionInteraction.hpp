// The select tool: the last interaction a press is offered, taken with the select tool when the canvas has
// a selection route. The route (the select tool's gesture session behind CanvasSelectionRoute) picks the
// handle or element itself and publishes the marquee and the dragged handle into the canvas's projection;
// this answers the cursor of a rotation or resize it holds.
#pragma once

#include "DrawEditor/CanvasView/CanvasInteraction.hpp"
#include "DrawEditor/CanvasView/CanvasInteractionContext.hpp"
#include "DrawEditor/CanvasView/CanvasSelectionRoute.hpp"

#include <memory>

namespace vantiro {

class SelectionInteraction final : public CanvasInteraction {
public:
    SelectionInteraction(const CanvasInteractionContext& context, std::unique_ptr<CanvasSelectionRoute> route)
        : context_(context), route_(std::move(route)) {}

    bool begin(const CanvasPointerEvent& press, Point atView) override;
    bool isLive() const override { return route_ && route_->isLive(); }
    void move(const CanvasPointerEvent& event) override;
    void finish(const CanvasPointerEvent& event) override;
    void updateModifiers(GestureModifiers modifiers, double timestamp) override;
    bool cancel() override { return !route_ || route_->cancel(); }
    std::optional<CanvasCursor> capturedCursor() const override;

    CanvasSelectionRoute* route() const { return route_.get(); }
    // Replaces or empties the route; a canvas without one selects nothing.
    void setRoute(std::unique_ptr<CanvasSelectionRoute> route) { route_ = std::move(route); }

private:
    const CanvasInteractionContext& context_;
    std::unique_ptr<CanvasSelectionRoute> route_;
};

} // namespace vantiro
