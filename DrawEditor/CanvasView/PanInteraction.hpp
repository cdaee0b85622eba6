// Panning: with the space bar held or the hand tool chosen, every press drags the view. The navigation
// session stays the canvas's (the space bar arms it and its cursor is the canvas's hand); this drives its
// drag.
#pragma once

#include "DrawEditor/CanvasView/CanvasInteraction.hpp"
#include "DrawEditor/Viewport/CanvasNavigationSession.hpp"

namespace vantiro {

class PanInteraction final : public CanvasInteraction {
public:
    explicit PanInteraction(CanvasNavigationSession& navigation) : navigation_(navigation) {}

    bool begin(const CanvasPointerEvent& press, Point atView) override;
    bool isLive() const override { return navigation_.isDragging(); }
    bool editsDocument() const override { return false; }
    void move(const CanvasPointerEvent& event) override;
    void finish(const CanvasPointerEvent& event) override;
    // Escape puts the view back where the drag began.
    bool cancel() override;

private:
    CanvasNavigationSession& navigation_;
};

} // namespace vantiro
