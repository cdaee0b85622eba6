// Decides, sample by sample while an arrow end is dragged, which element that end would bind to (the
// topmost bindable element under the pointer) and where on it: at the centre while the pointer moves
// fast, or, once precision is earned (slow movement, a dwell on the same element, or the other end
// precisely bound to it), under the pointer, snapped to the centre or a side midpoint when close to one.
// A plain value: each sample answers the next resolver and the target, the receiver stays as it is.
#pragma once

#include "DrawEditor/Gestures/ArrowTargetState.hpp"
#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>

namespace vantiro {

struct ArrowTargetResolution;

struct ArrowTargetResolver {
    // Below this pointer speed (view points per second) a candidate becomes precise.
    static constexpr double slowPointerSpeed = 200.0;
    // Seconds on one candidate after which it becomes precise.
    static constexpr double dwellTime = 0.32;

    std::optional<ElementID> candidate;
    std::optional<double> candidateSince;
    bool isPrecise = false;
    std::optional<Point> lastViewPoint;
    std::optional<double> lastTimestamp;
    std::optional<ElementID> oppositeTarget;
    bool oppositeIsPrecise = false;

    // Seeded with the other end's binding: precise when it has a fixed point other than the centre.
    static ArrowTargetResolver seeded(const std::optional<ElementBinding>& opposite);

    // One pointer sample: scene and view position, time in seconds, the modifiers. Never fails.
    ArrowTargetResolution resolve(Point scenePoint, Point viewPoint, double timestamp,
                                  GestureModifiers modifiers, const SceneSnapshot& snapshot,
                                  const ViewportTransform& transform) const;

    // The element an arrow end at the point would bind to: the topmost element whose outline holds the
    // point (a bound label standing for its container) that is a bindable target.
    static std::optional<Element> bindableTarget(Point at, const SceneSnapshot& snapshot);

    // View points per second since the last sample; nothing without one, or when no time has passed.
    std::optional<double> pointerSpeed(Point toViewPoint, double timestamp) const;

    // The nearest side midpoint (top, right, bottom, left; the earlier on a tie) within the snap radius.
    static std::optional<Point> sideMidpointSnap(const Element& on, Point near, double zoom);

    bool operator==(const ArrowTargetResolver&) const = default;
};

struct ArrowTargetResolution {
    ArrowTargetResolver resolver;
    std::optional<ArrowTargetState> state;
};

} // namespace vantiro
