/*
 * Edits the points, bindings and arrowheads of lines and arrows. Each edit first obtains the
 * linear payload, which also refuses other kinds, and then takes one of two ways out. Point edits
 * normalise the points into a frame and frame-relative points and finish in settlePoints; binding
 * and arrowhead edits compare with the current values, keep points and frame, and finish in
 * raisePayload. Moving the two ends of a rotated line needs an extra step, because points are
 * stored as they lie before the element's angle is applied.
 */
#include "DrawModel/Element/Edits/LinearEdits.hpp"

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "DrawModel/Element/Edits/KindChecks.hpp"
#include "DrawModel/Element/Edits/VersionRule.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

using detail::KindChecks::isUnsupported;

namespace {

// The pointer refers to the payload inside the element and owns nothing, so it may be used only
// while that element lives. Unsupported elements are tested first to get their own error instead
// of incompatibleKind.
std::expected<const LinearElement*, ElementMutationError> linearPayload(const Element& element) {
    if (isUnsupported(element))
        return std::unexpected(ElementMutationError::unsupportedElement);
    const LinearElement* linear = element.kind().asLinear();
    if (!linear)
        return std::unexpected(ElementMutationError::incompatibleKind);
    return linear;
}

// Too few points keeps its own error so that the caller can tell it from bad numbers; every other
// factory error becomes invalidDerivedGeometry.
std::expected<NormalizedLinearGeometry, ElementMutationError> normalized(std::span<const Point> points,
                                                                         Angle angle) {
    std::expected<NormalizedLinearGeometry, ElementFactoryError> result =
        ElementFactory::normalizeLinearGeometry(points, std::nullopt, angle);
    if (!result)
        return std::unexpected(result.error() == ElementFactoryError::insufficientLinearPoints
                                   ? ElementMutationError::insufficientLinearPoints
                                   : ElementMutationError::invalidDerivedGeometry);
    return std::move(*result);
}

// The point edits: new points and frame, the last committed point cleared, everything else kept; then the
// no-op test on common fields and payload.
std::expected<Element, ElementMutationError> settlePoints(const Element& element, const LinearElement& linear,
                                                          NormalizedLinearGeometry geometry,
                                                          const ClockProvider& clock,
                                                          const RandomProvider& random) {
    // Both bindings are carried over although the ends may have moved; changing them is left to
    // replacingBindings. Only relativePoints is moved out here, so the geometry member is still
    // intact when it is read below.
    std::optional<LinearElement> payload = LinearElement::make(
        linear.type(), std::move(geometry.relativePoints), linear.startArrowhead(), linear.endArrowhead(),
        linear.startBinding(), linear.endBinding(), std::nullopt, linear.extraProperties());
    if (!payload)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    ElementCommon candidate = element.common();
    candidate.geometry = geometry.geometry;
    return detail::VersionRule::settle(element, std::move(candidate),
                                       ElementKind::linear(std::move(*payload)), clock, random);
}

// Turns a plain double result back into a Scalar, so that an overflow to infinity stops the edit
// at the step where it arises instead of reaching the frame.
std::expected<Scalar, ElementMutationError> checked(double value) {
    const std::optional<Scalar> scalar = Scalar::make(value);
    if (!scalar)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    return *scalar;
}

// Rebuilds the payload with the same points, which the payload's check has already accepted once.
std::expected<Element, ElementMutationError> raisePayload(const Element& element,
                                                          std::optional<LinearElement> payload,
                                                          const ElementProviders& providers) {
    if (!payload)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    // The common fields go in unchanged, so frame and angle stay. Callers must have ruled out an
    // edit without effect before coming here.
    return detail::VersionRule::raise(element, element.common(), ElementKind::linear(std::move(*payload)),
                                      providers.clock, providers.random);
}

} // namespace

namespace ElementEdits {

std::expected<Element, ElementMutationError> replacingLinearPoints(const Element& element,
                                                                   std::span<const Point> points,
                                                                   std::optional<Angle> angle,
                                                                   const ElementProviders& providers) {
    const LinearElement* linear = VANTIRO_TRY(linearPayload(element));
    const Angle theta = angle.value_or(element.common().geometry.angle);
    // The points are taken as they lie before rotation and are not turned back here; theta is
    // stored beside them. movingEndpoints differs: it takes the ends where they appear after
    // rotation.
    NormalizedLinearGeometry geometry = VANTIRO_TRY(normalized(points, theta));
    return settlePoints(element, *linear, std::move(geometry), providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> movingEndpoints(const Element& element, Point start, Point end,
                                                             const ElementProviders& providers) {
    // No kind test is needed here, since moveEndpoints makes it through linearPayload.
    return ElementMutation::moveEndpoints(element, start, end, providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> replacingBindings(const Element& element,
                                                               std::optional<ElementBinding> start,
                                                               std::optional<ElementBinding> end,
                                                               const ElementProviders& providers) {
    const LinearElement* linear = VANTIRO_TRY(linearPayload(element));
    // Both ends are replaced together and an absent value clears that end. To change one end only,
    // pass the current binding for the other. The comparison must come before the moves below.
    if (start == linear->startBinding() && end == linear->endBinding())
        return element;
    // The last committed point is kept, unlike in settlePoints, because the points it belongs with
    // do not change.
    std::optional<LinearElement> payload = LinearElement::make(
        linear->type(), linear->points(), linear->startArrowhead(), linear->endArrowhead(), std::move(start),
        std::move(end), linear->lastCommittedPoint(), linear->extraProperties());
    return raisePayload(element, std::move(payload), providers);
}

std::expected<Element, ElementMutationError> replacingLinearStyle(const Element& element,
                                                                  std::optional<Arrowhead> startArrowhead,
                                                                  std::optional<Arrowhead> endArrowhead,
                                                                  const ElementProviders& providers) {
    const LinearElement* linear = VANTIRO_TRY(linearPayload(element));
    // As with bindings, an absent arrowhead removes the one in place, so a caller changing one end
    // passes the other's current value.
    if (startArrowhead == linear->startArrowhead() && endArrowhead == linear->endArrowhead())
        return element;
    std::optional<LinearElement> payload =
        LinearElement::make(linear->type(), linear->points(), std::move(startArrowhead),
                            std::move(endArrowhead), linear->startBinding(), linear->endBinding(),
                            linear->lastCommittedPoint(), linear->extraProperties());
    return raisePayload(element, std::move(payload), providers);
}

} // namespace ElementEdits

namespace ElementMutation {

std::expected<Element, ElementMutationError> moveEndpoints(const Element& element, Point start, Point end,
                                                           const ClockProvider& clock,
                                                           const RandomProvider& random) {
    const LinearElement* linear = VANTIRO_TRY(linearPayload(element));
    // Two ends define the whole shape only when there are exactly two points; a line with a bend
    // would lose it, so it is refused although its kind is linear.
    if (linear->points().size() != 2)
        return std::unexpected(ElementMutationError::incompatibleKind);
    const ElementGeometry& current = element.common().geometry;

    // Ends already where they are asked to be: nothing to do. Without a transform the test is skipped.
    if (const std::optional<ElementTransform> transform =
            ElementTransform::make(current.frame, current.angle)) {
        // Stored points are frame-relative and unrotated, so they are carried to the scene before
        // the comparison. The comparison is exact. Without this early return, the rounding in the
        // midpoint and rotation steps could shift the frame slightly and make an unmoved line
        // count as edited.
        const std::optional<Point> first = transform->toWorld(linear->points()[0]);
        const std::optional<Point> last = transform->toWorld(linear->points()[1]);
        if (first && last && *first == start && *last == end)
            return element;
    }

    const Angle theta = current.angle;
    // The inverse turn: the stored angle will be applied to the points again, so it has to be
    // taken out of the requested ends first.
    const std::optional<AffineTransform2D> unrotate = AffineTransform2D::rotation(theta.negated());
    if (!unrotate)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);

    const double sx = start.x.value();
    const double sy = start.y.value();
    const double ex = end.x.value();
    const double ey = end.y.value();
    // The sum is checked before it is halved, so two ends at x = 1e308 are refused even though
    // their midpoint would be finite.
    const Scalar sumX = VANTIRO_TRY(checked(sx + ex));
    const Scalar sumY = VANTIRO_TRY(checked(sy + ey));
    const Scalar mx = VANTIRO_TRY(checked(sumX.value() * 0.5));
    const Scalar my = VANTIRO_TRY(checked(sumY.value() * 0.5));
    // Offsets from the midpoint are opposite vectors; turning them leaves the midpoint where it
    // is.
    const Scalar startDX = VANTIRO_TRY(checked(sx - mx.value()));
    const Scalar startDY = VANTIRO_TRY(checked(sy - my.value()));
    const Scalar endDX = VANTIRO_TRY(checked(ex - mx.value()));
    const Scalar endDY = VANTIRO_TRY(checked(ey - my.value()));

    // Un-rotate both ends about the midpoint: the frame is then the bounds of two points placed
    // symmetrically about it, and the kept angle turns them back onto the requested ends.
    const std::optional<Vector> turnedStart = unrotate->applyLinear(Vector{startDX, startDY});
    const std::optional<Vector> turnedEnd = unrotate->applyLinear(Vector{endDX, endDY});
    if (!turnedStart || !turnedEnd)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);
    // For ends (0, 0) and (10, 0) at an angle of pi/2, the midpoint is (5, 0) and the offsets are
    // (-5, 0) and (5, 0). Turned back they become (0, 5) and (0, -5), giving the ends (5, 5) and
    // (5, -5), up to rounding. Their frame is 0 wide, 10 high and centred on (5, 0); turning it by
    // pi/2 restores the requested ends.
    const std::optional<Point> unrotatedStart =
        Point::make(mx.value() + turnedStart->dx.value(), my.value() + turnedStart->dy.value());
    const std::optional<Point> unrotatedEnd =
        Point::make(mx.value() + turnedEnd->dx.value(), my.value() + turnedEnd->dy.value());
    if (!unrotatedStart || !unrotatedEnd)
        return std::unexpected(ElementMutationError::invalidDerivedGeometry);

    // Start stays first and end last, so that each arrowhead and binding remains with its own end.
    const Point ends[] = {*unrotatedStart, *unrotatedEnd};
    NormalizedLinearGeometry geometry = VANTIRO_TRY(normalized(ends, theta));
    return settlePoints(element, *linear, std::move(geometry), clock, random);
}

} // namespace ElementMutation

} // namespace vantiro
