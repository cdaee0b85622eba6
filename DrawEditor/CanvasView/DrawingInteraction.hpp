// Drawing with the active tool: a press for which the tool has a draft provider starts a gesture that
// drafts the new element on every drag and commits it at the release; the committed elements are then
// selected and the tool returns to select unless it is locked. The arrow target it aims at is published
// into the canvas's projection.
#pragma once

#include "DrawEditor/CanvasView/CanvasInteraction.hpp"
#include "DrawEditor/CanvasView/CanvasInteractionContext.hpp"
#include "DrawEditor/DraftProviders/DrawingProviderFactory.hpp"
#include "DrawEditor/Gestures/EditorGestureSession.hpp"
#include "DrawEditor/Gestures/GestureLifecycleSink.hpp"

#include <memory>

namespace vantiro {

class DrawingInteraction final : public CanvasInteraction {
public:
    DrawingInteraction(const CanvasInteractionContext& context, std::shared_ptr<GestureLifecycleSink> sink,
                       DrawingProviderFactory providerFactory = makeDrawingProvider);

    bool begin(const CanvasPointerEvent& press, Point atView) override;
    bool isLive() const override { return gesture_.isLive(); }
    void move(const CanvasPointerEvent& event) override;
    void finish(const CanvasPointerEvent& event) override;
    void updateModifiers(GestureModifiers modifiers, double timestamp) override;
    bool cancel() override { return gesture_.cancel(); }

    const EditorGestureSession& gesture() const { return gesture_; }
    void setProviderFactory(DrawingProviderFactory factory) { providerFactory_ = std::move(factory); }

private:
    void selectCommittedElements(const std::vector<ElementState>& states);

    const CanvasInteractionContext& context_;
    EditorGestureSession gesture_;
    DrawingProviderFactory providerFactory_;
};

} // namespace vantiro
