// The preview source of one drawing or transform drag. The gesture session asks it whether the drag is
// still degenerate until the store gesture has begun, then for the complete states of its targets at
// every movement or modifier change; previews are always computed from the press point, never from the
// previous preview. A provider that also resolves arrow binding targets lets the session publish the
// binding hint.
#pragma once

#include "DrawEditor/Gestures/ArrowTargetState.hpp"
#include "DrawEditor/Gestures/GestureDraftError.hpp"
#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/EditorStore/Gestures/GestureTarget.hpp"
#include "DrawModel/Scene/ElementState.hpp"

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantiro {

class GestureDraftProvider {
public:
    virtual ~GestureDraftProvider() = default;

    // The undo name of the gesture.
    virtual const std::string& label() const = 0;
    virtual std::vector<GestureTarget> targets() const = 0;
    // The timestamp is the event time in seconds.
    virtual std::expected<std::vector<ElementState>, GestureDraftError>
    draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) = 0;
    // Asked only while no store gesture has begun; providers whose gesture is never empty answer false.
    virtual std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers modifiers, Point origin,
                                                                Point current) const = 0;
    // Whether the states drafted at release would store something nobody can see or grab (a shape with
    // no width or no height); the release then stores nothing, as a click does.
    virtual bool isEmptyAtRelease(const std::vector<ElementState>&) const { return false; }
};

// A provider that resolves where a dragged arrow end would bind.
class ArrowBindingResolving {
public:
    virtual ~ArrowBindingResolving() = default;

    // The target the last draft resolved.
    virtual const std::optional<ArrowTargetState>& arrowTargetState() const = 0;
};

} // namespace vantiro
