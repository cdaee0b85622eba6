// A press that starts an in-place text edit: any press with the text tool, or a double press with the
// select tool, handed to the canvas's text editing route when no edit is live. Acts at the press; the edit
// itself then runs in the text editor, not as a pointer interaction.
#pragma once

#include "DrawEditor/CanvasView/CanvasInteraction.hpp"
#include "DrawEditor/CanvasView/CanvasInteractionContext.hpp"

namespace vantiro {

class TextEditingInteraction final : public CanvasInteraction {
public:
    explicit TextEditingInteraction(const CanvasInteractionContext& context) : context_(context) {}

    bool begin(const CanvasPointerEvent& press, Point atView) override;

private:
    const CanvasInteractionContext& context_;
};

} // namespace vantiro
