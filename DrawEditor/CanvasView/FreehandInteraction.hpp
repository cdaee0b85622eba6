// Freehand ink: a press with the pencil that carries a pointer reading starts a stroke on the device it
// came from; the readings of the drags extend it and the release commits it. Qt's event compression stays
// off while it runs.
#pragma once

#include "DrawEditor/CanvasView/CanvasInteraction.hpp"
#include "DrawEditor/CanvasView/CanvasInteractionContext.hpp"
#include "DrawEditor/CanvasView/EventCompressionGuard.hpp"
#include "DrawEditor/Gestures/GestureLifecycleSink.hpp"
#include "DrawEditor/Ink/FreehandGestureSession.hpp"

#include <memory>
#include <optional>

namespace vantiro {

class FreehandInteraction final : public CanvasInteraction {
public:
    FreehandInteraction(const CanvasInteractionContext& context, std::shared_ptr<GestureLifecycleSink> sink);

    bool begin(const CanvasPointerEvent& press, Point atView) override;
    bool isLive() const override { return stroke_.phase() == FreehandGesturePhase::drawing; }
    void move(const CanvasPointerEvent& event) override;
    void finish(const CanvasPointerEvent& event) override;
    // The stroke's store gesture is cancelled and the selection from before it comes back.
    bool cancel() override;

    const FreehandGestureSession& stroke() const { return stroke_; }
    std::optional<InkDeviceKind> device() const { return device_; }
    bool isHoldingEventCompression() const { return compression_.has_value(); }

private:
    const CanvasInteractionContext& context_;
    std::shared_ptr<GestureLifecycleSink> sink_;
    FreehandGestureSession stroke_;
    std::optional<InkDeviceKind> device_;
    std::optional<EventCompressionGuard> compression_;
};

} // namespace vantiro
