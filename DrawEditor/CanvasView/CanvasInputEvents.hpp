// The canvas's input as plain records: what the widget reads off Qt's pointer, key and wheel events and
// hands to the canvas controller, so that routing is decided (and tested) without widgets. Points are in
// view points of the canvas, times in seconds.
#pragma once

#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Ink/InkPointerReading.hpp"
#include "DrawGeometry/Point.hpp"

#include <optional>
#include <string>

namespace vantiro {

struct CanvasPointerEvent {
    // None when the event's position is not finite.
    std::optional<Point> viewPoint;
    GestureModifiers modifiers;
    double timestamp = 0.0;
    // Counted by the widget: Qt reports double clicks only, never triple ones.
    int clickCount = 1;
    // The freehand reading of the same event; none when its point is not finite.
    std::optional<InkPointerReading> inkReading;
};

enum class CanvasKey {
    returnKey,
    escape,
    space,
    deleteBackward,
    deleteForward,
    left,
    right,
    down,
    up,
    other
};

struct CanvasKeyEvent {
    CanvasKey key = CanvasKey::other;
    // The typed text (a tool key), empty for keys that type nothing.
    std::string characters;
    GestureModifiers modifiers;
    double timestamp = 0.0;

    // None of command, option and control held; shift may be.
    bool hasNoCommandModifiers() const { return modifiers.removing(GestureModifiers::shift()).isEmpty(); }
};

// A scroll in view points; positive dy moves the drawing down, as the wheel turned away from the user.
struct CanvasScrollEvent {
    std::optional<Point> anchor;
    double dx = 0.0;
    double dy = 0.0;
    GestureModifiers modifiers;
};

} // namespace vantiro
