// A double press with the select tool on an element of a group selects the group's members at the focus
// the press reaches (the group it enters). Acts at the press; never live.
#pragma once

#include "DrawEditor/CanvasView/CanvasInteraction.hpp"
#include "DrawEditor/CanvasView/CanvasInteractionContext.hpp"

namespace vantiro {

class GroupFocusInteraction final : public CanvasInteraction {
public:
    explicit GroupFocusInteraction(const CanvasInteractionContext& context) : context_(context) {}

    bool begin(const CanvasPointerEvent& press, Point atView) override;

private:
    const CanvasInteractionContext& context_;
};

} // namespace vantiro
