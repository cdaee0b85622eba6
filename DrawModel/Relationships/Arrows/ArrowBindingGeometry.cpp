/*
 * Converts between scene points and ratios of a target's frame, and places a bound arrow end. Both
 * directions go through the target's ElementTransform, so the ratios are taken in local
 * coordinates. boundEndpointLocation builds on the rest: it finds the anchor, draws a line from it
 * toward the far end, and stands the end off the outline where that line last crosses it. Its two
 * early results differ: the anchor still moves the end there, while no value makes
 * ArrowBindingRepair keep the current position.
 */
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"

#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/Finite.hpp"
#include "DrawGeometry/Vector.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Relationships/Arrows/BindableOutline.hpp"

namespace vantiro {

namespace {

constexpr double ratioLimit = 10;
constexpr double gapFactor = 0.5;
constexpr double gapAddend = 5;
constexpr double minimumFarDistance = 10;

// A stroke width of 2 gives 2 * 0.5 + 5 = 6; a width of zero still leaves a gap of 5.
double bindingGap(const Element& element) {
    const double scaled = element.common().style.strokeWidth().value() * gapFactor;
    return scaled + gapAddend;
}

double clampedRatio(double ratio) {
    double clamped = ratio;
    if (clamped <= -ratioLimit)
        clamped = -ratioLimit;
    if (clamped > ratioLimit)
        clamped = ratioLimit;
    return clamped;
}

std::optional<ElementTransform> transformOf(const Element& element) {
    const ElementGeometry& geometry = element.common().geometry;
    return ElementTransform::make(geometry.frame, geometry.angle);
}

// Null for any other number of points, which is what lets indexOf treat index 1 as the end.
const LinearElement* twoPointLinear(const Element& element) {
    const LinearElement* linear = element.kind().asLinear();
    if (!linear || linear->points().size() != 2)
        return nullptr;
    return linear;
}

std::optional<Point> linearPoint(const Element& element, std::size_t index) {
    const LinearElement* linear = twoPointLinear(element);
    if (!linear)
        return std::nullopt;
    const std::optional<ElementTransform> transform = transformOf(element);
    if (!transform)
        return std::nullopt;
    return transform->toWorld(linear->points()[index]);
}

std::size_t indexOf(LinearEndpoint endpoint) {
    return endpoint == LinearEndpoint::start ? 0 : 1;
}

} // namespace

namespace ArrowBindingGeometry {

std::optional<Point> fixedPoint(Point forPoint, const Element& on) {
    const std::optional<ElementTransform> transform = transformOf(on);
    if (!transform)
        return std::nullopt;
    const std::optional<Point> local = transform->toLocal(forPoint);
    if (!local)
        return std::nullopt;
    const double gap = bindingGap(on);
    const double width = on.common().geometry.frame.width().value();
    const double height = on.common().geometry.frame.height().value();
    // With a width of 0 and a gap of 6, a local x of 3 gives 3 / 6 = 0.5 instead of a division by
    // zero.
    const double dx = width > gap ? width : gap;
    const double dy = height > gap ? height : gap;
    // Negated so that a NaN fails as well; dx <= 0 would let it through.
    if (!(dx > 0) || !(dy > 0))
        return std::nullopt;
    return Point::make(local->x.value() / dx, local->y.value() / dy);
}

std::optional<Point> point(Point forFixedPoint, const Element& on) {
    const std::optional<ElementTransform> transform = transformOf(on);
    if (!transform)
        return std::nullopt;
    // A ratio of 12 on a frame 100 wide is cut to 10 and gives a local x of 1000.
    const double x = clampedRatio(forFixedPoint.x.value()) * on.common().geometry.frame.width().value();
    const double y = clampedRatio(forFixedPoint.y.value()) * on.common().geometry.frame.height().value();
    const std::optional<Point> local = Point::make(x, y);
    if (!local)
        return std::nullopt;
    return transform->toWorld(*local);
}

std::optional<Point> fixedPointLocation(const ArrowTerminal& terminal) {
    if (!terminal.binding.fixedPoint)
        return std::nullopt;
    return point(*terminal.binding.fixedPoint, terminal.target);
}

std::optional<Point> endpointLocation(LinearEndpoint endpoint, const Element& of) {
    return linearPoint(of, indexOf(endpoint));
}

std::optional<Point> oppositeReferencePoint(const ArrowTerminal& terminal,
                                            const std::optional<ArrowTerminal>& opposite) {
    // An opposite anchor that cannot be computed falls through to that end's current position
    // instead of failing.
    if (opposite && opposite->binding.fixedPoint) {
        if (const std::optional<Point> anchor = fixedPointLocation(*opposite))
            return anchor;
    }
    // The parameter named opposite hides the function of that name, hence the qualified call.
    return linearPoint(terminal.arrow, indexOf(vantiro::opposite(terminal.endpoint)));
}

std::optional<Point> boundEndpointLocation(const ArrowTerminal& terminal,
                                           const std::optional<ArrowTerminal>& opposite) {
    if (!twoPointLinear(terminal.arrow))
        return std::nullopt;
    if (opposite) {
        if (opposite->arrow.id() != terminal.arrow.id() ||
            opposite->endpoint != vantiro::opposite(terminal.endpoint))
            return std::nullopt;
    }
    if (!terminal.binding.fixedPoint)
        return std::nullopt;
    const std::optional<Point> anchor = fixedPointLocation(terminal);
    if (!anchor)
        return std::nullopt;
    switch (terminal.routing()) {
    case ArrowBindingRouting::anchor:
        return anchor;
    case ArrowBindingRouting::inert:
        return std::nullopt;
    case ArrowBindingRouting::outline:
        break;
    }
    const std::optional<BindableOutline> outline = BindableOutline::make(terminal.target);
    if (!outline)
        return std::nullopt;
    const std::optional<Point> far = oppositeReferencePoint(terminal, opposite);
    if (!far)
        return std::nullopt;
    // With the far end inside the outline there is no side facing it to stand off from, so the end
    // goes to the anchor.
    if (outline->contains(*far))
        return anchor;
    if (opposite && opposite->target.id() == terminal.target.id())
        return anchor;
    const std::vector<Point> crossings = outline->intersections(*anchor, *far);
    if (crossings.empty())
        return anchor;
    // Depends on intersections listing the crossings in order from its first argument to its
    // second.
    const Point crossing = crossings.back();

    const double gap = bindingGap(terminal.target);
    if (!Finite::isFinite(gap))
        return std::nullopt;
    const std::optional<Vector> towardFar = anchor->vectorTo(*far);
    if (!towardFar)
        return std::nullopt;
    const std::optional<Vector> direction = towardFar->normalized();
    if (!direction)
        return std::nullopt;
    // With a crossing at (50, 0), a far end at (200, 0) and a gap of 6, the step is (6, 0) and the
    // end lands at (56, 0).
    const double stepX = gap * direction->dx.value();
    const double stepY = gap * direction->dy.value();
    if (!Finite::isFinite(stepX) || !Finite::isFinite(stepY))
        return std::nullopt;
    // Stood off the last crossing, the one nearest the far end, toward the far
    // end.
    const std::optional<Point> routed = Point::make(crossing.x.value() + stepX, crossing.y.value() + stepY);
    if (!routed)
        return std::nullopt;
    const std::optional<Vector> remaining = routed->vectorTo(*far);
    if (!remaining)
        return std::nullopt;
    const std::optional<Scalar> distance = remaining->length();
    if (!distance)
        return std::nullopt;
    // When the two targets lie close together, the stood-off end can land inside the other shape;
    // the anchor is used then.
    if (opposite) {
        const std::optional<BindableOutline> farOutline = BindableOutline::make(opposite->target);
        if (farOutline && farOutline->contains(*routed))
            return anchor;
    }
    // Also catches a small overshoot: with the crossing at (50, 0), the far end at (52, 0) and a
    // gap of 6, the end would lie at (56, 0), only 4 away.
    if (distance->value() < minimumFarDistance)
        return anchor;
    return routed;
}

} // namespace ArrowBindingGeometry

} // namespace vantiro
