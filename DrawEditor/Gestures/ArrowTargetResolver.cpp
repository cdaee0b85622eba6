/*
 * Decides which shape a dragged arrow end would bind to and where on it. Each call to resolve
 * finds the topmost bindable element, uses pointer speed, dwell time and the opposite end to
 * choose between a plain centre binding and a precise one, and then snaps a precise point to a
 * side midpoint or the centre. The resolver is never changed in place: resolve returns a successor
 * that the caller must pass on to the next sample, or speed and dwell are lost.
 */
#include "DrawEditor/Gestures/ArrowTargetResolver.hpp"

#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"
#include "DrawModel/Relationships/Arrows/BindableOutline.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"

#include <array>
#include <cmath>

namespace vantiro {

namespace {

// The snap radius is 15% of the target's shorter side, held between the floor and the ceiling for
// the kind of snap. It is later divided by the zoom, so a radius of 15 covers 7.5 scene units at
// zoom 2 and looks equally large on screen.
constexpr double radiusFactor = 0.15;
constexpr double radiusFloor = 4.0;
constexpr double centreRadiusCeiling = 16.0;
constexpr double sideMidpointRadiusCeiling = 24.0;

// Compared by exact equality when a resolver is seeded, so a centre binding has to store precisely
// this value.
Point arrowCentreRatio() {
    return Point{Scalar::constant(0.5), Scalar::constant(0.5)};
}

const std::array<Point, 4>& arrowSideMidpoints() {
    static const std::array<Point, 4> midpoints{Point{Scalar::constant(0.5), Scalar::constant(0.0)},
                                                Point{Scalar::constant(1.0), Scalar::constant(0.5)},
                                                Point{Scalar::constant(0.5), Scalar::constant(1.0)},
                                                Point{Scalar::constant(0.0), Scalar::constant(0.5)}};
    return midpoints;
}

// A 200 by 60 frame gives 9. A 20 by 20 frame gives 3, raised to 4, and a 400 by 400 frame gives
// 60, cut to 16 for the centre or 24 for a side midpoint.
double arrowSnapRadius(const Element& target, double ceiling) {
    const Rect& frame = target.common().geometry.frame;
    const double r = radiusFactor * std::min(frame.width().value(), frame.height().value());
    return r <= radiusFloor ? radiusFloor : std::min(r, ceiling);
}

std::optional<double> arrowDistance(Point a, Point b) {
    const std::optional<Vector> difference =
        Vector::make(a.x.value() - b.x.value(), a.y.value() - b.y.value());
    if (!difference)
        return std::nullopt;
    const std::optional<Scalar> length = difference->length();
    if (!length)
        return std::nullopt;
    return length->value();
}

// A cheap filter ahead of the outline test. Text passes because a hit on it can stand for the
// container it is bound to.
bool arrowMayHaveOutline(const Element& element) {
    switch (element.kind().which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::triangle:
    case ElementKind::Case::text:
        return true;
    default:
        return false;
    }
}

// Broad phase: every outline lies inside the circle about its frame's centre through the frame's corners,
// whatever the rotation, so a point outside that circle needs no exact test.
bool arrowOutsideBoundingCircle(const Element& element, Point point) {
    const Rect& frame = element.common().geometry.frame;
    const double halfWidth = frame.width().value() * 0.5;
    const double halfHeight = frame.height().value() * 0.5;
    const double dx = point.x.value() - (frame.minX().value() + halfWidth);
    const double dy = point.y.value() - (frame.minY().value() + halfHeight);
    const double squared = dx * dx + dy * dy;
    const double radiusSquared = halfWidth * halfWidth + halfHeight * halfHeight;
    // On overflow the circle proves nothing, so the element goes on to the exact test.
    if (!std::isfinite(squared) || !std::isfinite(radiusSquared))
        return false;
    // A small slack keeps points on the outline of a rotated shape from being turned away by rounding.
    return squared > radiusSquared * (1.0 + 1e-9) + 1e-9;
}

} // namespace

ArrowTargetResolver ArrowTargetResolver::seeded(const std::optional<ElementBinding>& opposite) {
    ArrowTargetResolver resolver;
    if (!opposite)
        return resolver;
    resolver.oppositeTarget = opposite->elementID;
    // A binding without a fixed point counts as not precise, just like one at the centre.
    resolver.oppositeIsPrecise =
        opposite->fixedPoint.has_value() && !(*opposite->fixedPoint == arrowCentreRatio());
    return resolver;
}

std::optional<Element> ArrowTargetResolver::bindableTarget(Point at, const SceneSnapshot& snapshot) {
    const ElementList& elements = snapshot.elements;
    std::optional<SnapshotLinkage> linkage;
    // Runs from the last element to the first because later elements lie on top. Testing before
    // the decrement keeps the unsigned index from wrapping on an empty list.
    for (std::size_t index = elements.size(); index-- > 0;) {
        const Element& element = elements[index];
        if (element.common().isDeleted || !arrowMayHaveOutline(element) ||
            arrowOutsideBoundingCircle(element, at))
            continue;
        const std::optional<BindableOutline> outline = BindableOutline::make(element);
        if (!outline || !outline->contains(at))
            continue;
        // Built at most once per search, and only after some outline really contains the point, so
        // a pointer over empty canvas never pays for it.
        if (!linkage)
            linkage.emplace(snapshot);
        Element candidate = element;
        if (element.kind().which() == ElementKind::Case::text) {
            if (std::optional<Element> container = BoundTextLink::container(element, *linkage))
                candidate = std::move(*container);
        }
        // A candidate that cannot be bound does not block the search, which goes on to the
        // elements beneath it.
        if (ArrowBindingLink::isBindableTarget(candidate, *linkage))
            return candidate;
    }
    return std::nullopt;
}

// Measured in view points, so the zoom level does not alter what counts as slow. Without an
// earlier sample there is no speed, and the caller must not take that as slow.
std::optional<double> ArrowTargetResolver::pointerSpeed(Point toViewPoint, double timestamp) const {
    if (!lastViewPoint || !lastTimestamp)
        return std::nullopt;
    const std::optional<double> distance = arrowDistance(toViewPoint, *lastViewPoint);
    if (!distance)
        return std::nullopt;
    const double elapsed = timestamp - *lastTimestamp;
    // Written as a negation so that NaN is refused along with equal or backward timestamps.
    if (!(elapsed > 0.0))
        return std::nullopt;
    const double speed = *distance / elapsed;
    if (!std::isfinite(speed))
        return std::nullopt;
    return speed;
}

// Returns the midpoint as a ratio of the frame, not as a scene position. On an unrotated 200 by 60
// frame at zoom 1 the radius is 9, so a pointer 5 units from the middle of the top edge gives
// (0.5, 0).
std::optional<Point> ArrowTargetResolver::sideMidpointSnap(const Element& on, Point near, double zoom) {
    const double r = arrowSnapRadius(on, sideMidpointRadiusCeiling);
    if (!(zoom > 0.0) || !std::isfinite(r / zoom))
        return std::nullopt;
    double best = r / zoom;
    std::optional<Point> found;
    for (const Point& midpoint : arrowSideMidpoints()) {
        const std::optional<Point> location = ArrowBindingGeometry::point(midpoint, on);
        if (!location)
            continue;
        const std::optional<double> distance = arrowDistance(near, *location);
        if (!distance)
            continue;
        // The limit shrinks with each hit, leaving the nearest midpoint. The comparison is strict,
        // so on a tie the earlier one in the table wins.
        if (best > *distance) {
            best = *distance;
            found = midpoint;
        }
    }
    return found;
}

ArrowTargetResolution ArrowTargetResolver::resolve(Point scenePoint, Point viewPoint, double timestamp,
                                                   GestureModifiers modifiers, const SceneSnapshot& snapshot,
                                                   const ViewportTransform& transform) const {
    const std::optional<double> speed = pointerSpeed(viewPoint, timestamp);
    ArrowTargetResolver next = *this;
    next.lastViewPoint = viewPoint;
    next.lastTimestamp = timestamp;
    // Drops the candidate and its precision but keeps the pointer sample and the opposite end.
    // Speed can still be measured on the next sample, while dwell starts afresh when a shape is
    // entered again.
    const auto forget = [&next] {
        next.candidate.reset();
        next.candidateSince.reset();
        next.isPrecise = false;
        return ArrowTargetResolution{next, std::nullopt};
    };
    if (modifiers.contains(GestureModifiers::command()))
        return forget();
    const std::optional<Element> target = bindableTarget(scenePoint, snapshot);
    if (!target)
        return forget();
    // Moving to another shape restarts the dwell clock and withdraws the precision earned on the
    // previous one.
    if (!next.candidate || !(*next.candidate == target->id())) {
        next.candidate = target->id();
        next.candidateSince = timestamp;
        next.isPrecise = false;
    }
    // Precision latches: once a slow pointer, a long enough stay or a precise opposite end on the
    // same shape has set it, speeding up does not undo it until the candidate changes.
    next.isPrecise = next.isPrecise || (speed && *speed < slowPointerSpeed) ||
                     (next.candidateSince && timestamp - *next.candidateSince >= dwellTime) ||
                     (next.oppositeIsPrecise && next.oppositeTarget && *next.oppositeTarget == target->id());
    if (!next.isPrecise)
        return {next, ArrowTargetState{target->id(), arrowCentreRatio(), ArrowAnchorSnap::center, false}};

    std::optional<Point> fixedPoint = ArrowBindingGeometry::fixedPoint(scenePoint, *target);
    // No binding is offered for this sample, but the successor keeps the candidate, so its dwell
    // time goes on counting.
    if (!fixedPoint)
        return {next, std::nullopt};
    ArrowAnchorSnap snap = ArrowAnchorSnap::pointer;
    const double zoom = transform.viewport().zoom().value();
    if (std::optional<Point> midpoint = sideMidpointSnap(*target, scenePoint, zoom)) {
        fixedPoint = *midpoint;
        snap = ArrowAnchorSnap::sideMidpoint;
    }
    // Tested after the side midpoints so that the centre wins where the radii overlap. On a 20 by
    // 20 target at zoom 0.25 both radii are 4 / 0.25 = 16 scene units, so a pointer halfway
    // between the centre and a side midpoint, 5 units from each, snaps to the centre.
    const double r = arrowSnapRadius(*target, centreRadiusCeiling);
    if (zoom > 0.0 && std::isfinite(r / zoom)) {
        if (const std::optional<Point> centre = ArrowBindingGeometry::point(arrowCentreRatio(), *target)) {
            const std::optional<double> distance = arrowDistance(scenePoint, *centre);
            if (distance && *distance < r / zoom) {
                fixedPoint = arrowCentreRatio();
                snap = ArrowAnchorSnap::center;
            }
        }
    }
    return {next, ArrowTargetState{target->id(), *fixedPoint, snap, true}};
}

} // namespace vantiro
