/*
 * Starts a text edit at a press when there is a route without a live edit; with the select tool a
 * click count of 2 or more will do, so a third click qualifies too.
 */
#include "DrawEditor/CanvasView/TextEditingInteraction.hpp"

namespace vantiro {

bool TextEditingInteraction::begin(const CanvasPointerEvent& press, Point atView) {
    CanvasTextEditingRoute* route = context_.textEditingRoute();
    if (route == nullptr || route->hasLiveEdit())
        return false;
    const ToolID tool = context_.session().activeTool();
    if (tool != ToolID::text && !(tool == ToolID::select && press.clickCount >= 2))
        return false;
    return route->press(atView, press.modifiers, press.clickCount);
}

} // namespace vantiro
