// What the select tool's handles are called and how a press finds them: every kind of handle a selection
// shows (the eight box handles, the rotation handle, the two line endpoints), the view square a handle
// answers presses in, and one hit on it with its distance from the handle's centre.
#pragma once

#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawGeometry/Rect.hpp"

#include <optional>

namespace vantiro {

enum class SelectionHandleKind {
    topLeft,
    top,
    topRight,
    right,
    bottomRight,
    bottom,
    bottomLeft,
    left,
    rotation,
    linearStart,
    linearEnd
};

// The box handle of the same name; none for the rotation and endpoint handles.
std::optional<SelectionBoxHandleKind> boxHandleKind(SelectionHandleKind kind);

struct HandleHitRegion {
    SelectionHandleTarget target;
    SelectionHandleKind kind;
    Rect viewFrame;

    bool operator==(const HandleHitRegion&) const = default;
};

struct OrderedHandleHit {
    HandleHitRegion region;
    // From the view point to the handle's centre, in view points.
    double distance = 0;
    bool isVisible = true;

    bool operator==(const OrderedHandleHit&) const = default;
};

} // namespace vantiro
