/*
 * Computes how an element's frame and payload change when it is scaled, or when its points are
 * replaced by new scene points. For a uniform factor, scale moves the frame's centre and scales
 * its size, while scaledPayload scales the coordinates held relative to that frame. Other changes
 * go through scene coordinates: worldPoints takes a line there, and rebuildLinear or
 * rebuildFreeDraw turns scene points back about a computed pivot and frames them anew at the
 * element's own angle. The first step that fails ends the operation with its error, and the given
 * element stays as it was.
 */
#include "DrawModel/Element/Resize/ResizeMaps.hpp"

#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Size.hpp"
#include "DrawModel/Element/Edits/FreeDrawEdits.hpp"
#include "DrawModel/Element/Edits/VersionRule.hpp"
#include "DrawModel/Element/Factory/ElementFactory.hpp"
#include "DrawModel/Element/Factory/InkPathMaps.hpp"
#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "Platform/Expected.hpp"

#include <utility>

namespace vantiro {

namespace {

constexpr auto invalidGeometry = ElementMutationError::invalidDerivedGeometry;

// Lets the ink maps be used with the same early-return macro as the other steps, since the error
// comes out in the type these functions return. The argument is taken by value so that a
// successful path can be moved out rather than copied.
std::expected<InkPath, ElementMutationError> translated(std::expected<InkPath, InkPathMapError> mapped) {
    if (mapped)
        return std::move(*mapped);
    if (const ElementMutationError* own = mapped.error().getIf<ElementMutationError>())
        return std::unexpected(*own);
    return std::unexpected(invalidGeometry);
}

std::expected<Point, ElementMutationError> scaledPoint(Point point, Scalar by) {
    const std::optional<Point> scaled =
        Point::make(by.value() * point.x.value(), by.value() * point.y.value());
    if (!scaled)
        return std::unexpected(invalidGeometry);
    return *scaled;
}

// Turns about the scene origin. Other centres are handled by rotatedPoint, which uses just the
// linear part of the result.
std::expected<AffineTransform2D, ElementMutationError> rotation(Angle angle) {
    const std::optional<AffineTransform2D> rotation = AffineTransform2D::rotation(angle);
    if (!rotation)
        return std::unexpected(invalidGeometry);
    return *rotation;
}

// The pivot of a rebuild: the points turned back by the element's angle about the scene origin, the
// centre m of their bounds, and m turned forward again.
template <class Points>
std::expected<Point, ElementMutationError> rebuildPivot(const Points& points, const AffineTransform2D& back,
                                                        const AffineTransform2D& forward) {
    std::vector<Point> unrotated;
    for (const Point& point : points) {
        const std::optional<Point> turned = back.apply(point);
        if (!turned)
            return std::unexpected(invalidGeometry);
        unrotated.push_back(*turned);
    }
    // The box is taken of the points turned back, not of the scene points: for a slanted shape the
    // two boxes generally have different centres, and the frame has to fit the shape before its
    // rotation.
    const std::optional<Rect> bounds = Rect::boundingPoints(unrotated);
    if (!bounds)
        return std::unexpected(invalidGeometry);
    const std::optional<Point> center = bounds->center();
    if (!center)
        return std::unexpected(invalidGeometry);
    // With m the box centre and P this pivot, turning a point p back about P gives back(p) - m +
    // P, so the box ends up centred on P. Drawing rotates about the frame's centre, which is then
    // P as well, and so undoes the turn exactly apart from rounding.
    const std::optional<Point> pivot = forward.apply(*center);
    if (!pivot)
        return std::unexpected(invalidGeometry);
    return *pivot;
}

// Too few points keeps its own case, so that a caller can tell it from geometry that cannot be
// formed.
ElementMutationError fromFactory(ElementFactoryError error) {
    return error == ElementFactoryError::insufficientLinearPoints
               ? ElementMutationError::insufficientLinearPoints
               : invalidGeometry;
}

} // namespace

namespace ElementMutation {

// An element is drawn rotated about its frame's centre and a uniform factor leaves angles alone,
// so moving the centre and scaling the size is enough at any angle. With about at (10, 10) and
// factor 2, a frame of 8 by 4 centred on (30, 20) becomes one of 16 by 8 centred on (50, 30).
std::expected<Element, ElementMutationError> scale(const Element& element, Scalar by, Point about,
                                                   const ClockProvider& clock, const RandomProvider& random) {
    if (element.kind().which() == ElementKind::Case::unsupported)
        return std::unexpected(ElementMutationError::unsupportedElement);
    // Zero and negative factors are refused: they would collapse or mirror the element instead of
    // resizing it.
    if (!(by > Scalar::zero()))
        return std::unexpected(invalidGeometry);
    // A factor of exactly 1 returns the element before the version rule is reached, so its version
    // data stays as it was. Unsupported elements have been refused by then, whatever the factor.
    if (by == Scalar::constant(1.0))
        return element;

    const Rect& frame = element.common().geometry.frame;
    const std::optional<Point> center = frame.center();
    if (!center)
        return std::unexpected(invalidGeometry);
    const std::optional<Vector> away = center->vectorFrom(about);
    if (!away)
        return std::unexpected(invalidGeometry);
    const std::optional<Vector> scaledAway = away->scaled(by);
    if (!scaledAway)
        return std::unexpected(invalidGeometry);
    const std::optional<Point> newCenter = about.offset(*scaledAway);
    if (!newCenter)
        return std::unexpected(invalidGeometry);
    const std::optional<Size> size =
        Size::make(by.value() * frame.width().value(), by.value() * frame.height().value());
    if (!size)
        return std::unexpected(invalidGeometry);
    const std::optional<Rect> newFrame = Rect::centered(*newCenter, *size);
    if (!newFrame)
        return std::unexpected(invalidGeometry);

    // The payload takes the same factor as the frame size. If one were scaled without the other,
    // relative points would no longer fill their frame.
    ElementKind kind = VANTIRO_TRY(scaledPayload(element.kind(), by));
    ElementCommon common = element.common();
    common.geometry.frame = *newFrame;
    // The rule gets the old element beside the new parts, which is why common was copied rather
    // than changed in place.
    return detail::VersionRule::settle(element, std::move(common), std::move(kind), clock, random);
}

// Works on frame-relative data, so it needs no centre: where the element lands is settled by the
// frame alone. The factor's sign is not checked here; scale does that before calling.
std::expected<ElementKind, ElementMutationError> scaledPayload(const ElementKind& kind, Scalar by) {
    if (const LinearElement* linear = kind.asLinear()) {
        std::vector<Point> points;
        points.reserve(linear->points().size());
        for (const Point& point : linear->points())
            points.push_back(VANTIRO_TRY(scaledPoint(point, by)));
        // The last committed point lives in the same relative coordinates as the others and must
        // take the same factor, or it would drift away from the line.
        std::optional<Point> lastCommitted;
        if (linear->lastCommittedPoint())
            lastCommitted = VANTIRO_TRY(scaledPoint(*linear->lastCommittedPoint(), by));
        std::optional<LinearElement> payload = LinearElement::make(
            linear->type(), std::move(points), linear->startArrowhead(), linear->endArrowhead(),
            linear->startBinding(), linear->endBinding(), lastCommitted, linear->extraProperties());
        if (!payload)
            return std::unexpected(invalidGeometry);
        return ElementKind::linear(std::move(*payload));
    }
    // A font size of 16 scaled by 1.5 becomes 24. The line height is passed on unscaled, as are
    // the text and its alignment.
    if (const TextElement* text = kind.asText()) {
        const std::optional<Scalar> fontSize = Scalar::make(text->fontSize().value() * by.value());
        if (!fontSize)
            return std::unexpected(invalidGeometry);
        Scalar baseline = text->baseline();
        if (baseline > Scalar::zero()) {
            const std::optional<Scalar> scaledBaseline = Scalar::make(baseline.value() * by.value());
            if (!scaledBaseline)
                return std::unexpected(invalidGeometry);
            baseline = *scaledBaseline;
        }
        // The payload refuses a font size that a tiny factor took down to 0.
        std::optional<TextElement> payload =
            TextElement::make(text->text(), text->originalText(), *fontSize, text->fontFamily(),
                              text->textAlign(), text->verticalAlign(), text->lineHeight(),
                              text->containerID(), baseline, text->autoResize(), text->extraProperties());
        if (!payload)
            return std::unexpected(invalidGeometry);
        return ElementKind::text(std::move(*payload));
    }
    if (const FreeDrawElement* ink = kind.asFreeDraw()) {
        // The stroke options and the pressure flag go along unchanged; the factor reaches just the
        // path.
        InkPath path = VANTIRO_TRY(scaledInkPath(ink->path(), by));
        std::optional<FreeDrawElement> payload = FreeDrawElement::make(
            std::move(path), ink->simulatePressure(), ink->strokeOptions(), ink->extraProperties());
        if (!payload)
            return std::unexpected(ElementMutationError::invalidFreeDrawPayload);
        return ElementKind::freeDraw(std::move(*payload));
    }
    // Checked here too, so that a direct call refuses an unsupported kind just as scale does. The
    // kinds left over hold nothing to scale and are returned as a copy.
    if (kind.which() == ElementKind::Case::unsupported)
        return std::unexpected(ElementMutationError::unsupportedElement);
    return kind;
}

// Keeps the number and order of the points, which rebuildLinear depends on when it takes them
// back. The geometry is a separate argument, so the caller chooses the frame and angle the points
// are read in.
std::expected<WorldPoints, ElementMutationError> worldPoints(const LinearElement& linear,
                                                             const ElementGeometry& in) {
    const std::optional<ElementTransform> transform = ElementTransform::make(in.frame, in.angle);
    if (!transform)
        return std::unexpected(invalidGeometry);
    WorldPoints world;
    world.points.reserve(linear.points().size());
    for (const Point& point : linear.points()) {
        const std::optional<Point> mapped = transform->toWorld(point);
        if (!mapped)
            return std::unexpected(invalidGeometry);
        world.points.push_back(*mapped);
    }
    if (linear.lastCommittedPoint()) {
        const std::optional<Point> mapped = transform->toWorld(*linear.lastCommittedPoint());
        if (!mapped)
            return std::unexpected(invalidGeometry);
        world.lastCommittedPoint = *mapped;
    }
    return world;
}

// The translation part of the transform is left out, so a rotation built about the scene origin
// serves for any centre. Turning the offset and adding it to about keeps about itself fixed.
std::expected<Point, ElementMutationError> rotatedPoint(Point point, const AffineTransform2D& by,
                                                        Point about) {
    const std::optional<Vector> offset = point.vectorFrom(about);
    if (!offset)
        return std::unexpected(invalidGeometry);
    const std::optional<Vector> turned = by.applyLinear(*offset);
    if (!turned)
        return std::unexpected(invalidGeometry);
    const std::optional<Point> result = about.offset(*turned);
    if (!result)
        return std::unexpected(invalidGeometry);
    return *result;
}

std::expected<Element, ElementMutationError> rebuildLinear(const Element& element,
                                                           std::span<const Point> worldPoints,
                                                           std::optional<Point> lastCommittedPoint,
                                                           const ClockProvider& clock,
                                                           const RandomProvider& random) {
    const LinearElement* linear = element.kind().asLinear();
    // A different number of points is refused along with a wrong kind, because the new points
    // stand for the existing ones one by one.
    if (linear == nullptr || linear->points().size() != worldPoints.size())
        return std::unexpected(ElementMutationError::incompatibleKind);
    const Angle theta = element.common().geometry.angle;
    const AffineTransform2D back = VANTIRO_TRY(rotation(theta.negated()));
    const AffineTransform2D forward = VANTIRO_TRY(rotation(theta));
    // A line from (2, 0) to (2, 10) at 90 degrees has its pivot at (2, 5). Turned back about it,
    // the line runs level at y = 5 between x = -3 and x = 7, still centred on (2, 5). The last
    // committed point has no say in the pivot, as it does not shape the frame.
    const Point pivot = VANTIRO_TRY(rebuildPivot(worldPoints, back, forward));

    std::vector<Point> unrotated;
    unrotated.reserve(worldPoints.size());
    for (const Point& point : worldPoints)
        unrotated.push_back(VANTIRO_TRY(rotatedPoint(point, back, pivot)));
    std::optional<Point> unrotatedLastCommitted;
    // It makes the same turn about the same pivot as the points, which keeps its place relative to
    // them.
    if (lastCommittedPoint)
        unrotatedLastCommitted = VANTIRO_TRY(rotatedPoint(*lastCommittedPoint, back, pivot));

    // The points go in unrotated together with the angle they will be drawn at. Passing the scene
    // points instead would apply the rotation twice.
    const auto normalized = ElementFactory::normalizeLinearGeometry(unrotated, unrotatedLastCommitted, theta);
    if (!normalized)
        return std::unexpected(fromFactory(normalized.error()));
    std::optional<LinearElement> payload =
        LinearElement::make(linear->type(), normalized->relativePoints, linear->startArrowhead(),
                            linear->endArrowhead(), linear->startBinding(), linear->endBinding(),
                            normalized->relativeLastCommittedPoint, linear->extraProperties());
    if (!payload)
        return std::unexpected(invalidGeometry);

    ElementCommon common = element.common();
    // Geometry is replaced as a whole, because the relative points have meaning only with the
    // frame they were normalised to. Arrowheads, bindings and extra properties come from the old
    // line.
    common.geometry = normalized->geometry;
    return detail::VersionRule::settle(element, std::move(common), ElementKind::linear(std::move(*payload)),
                                       clock, random);
}

// Follows the same steps as rebuildLinear, but leaves the framing, the payload and the new element
// to replaceInkPath, which is given the unrotated path and the angle.
std::expected<Element, ElementMutationError> rebuildFreeDraw(const Element& element, const InkPath& worldPath,
                                                             const ClockProvider& clock,
                                                             const RandomProvider& random) {
    const Angle theta = element.common().geometry.angle;
    const AffineTransform2D back = VANTIRO_TRY(rotation(theta.negated()));
    const AffineTransform2D forward = VANTIRO_TRY(rotation(theta));
    // The flat list of points serves just to find the pivot. The path itself is turned as a whole
    // by inkPathRotated.
    std::vector<Point> samplePoints;
    for (const InkSample& sample : worldPath.allSamples())
        samplePoints.push_back(sample.point());
    const Point pivot = VANTIRO_TRY(rebuildPivot(samplePoints, back, forward));
    const InkPath unrotated = VANTIRO_TRY(inkPathRotated(worldPath, back, pivot));
    return replaceInkPath(element, unrotated, theta, clock, random);
}

std::expected<InkPath, ElementMutationError> scaledInkPath(const InkPath& path, Scalar by) {
    return translated(InkPathMaps::scaled(path, by));
}

std::expected<InkPath, ElementMutationError> inkPathApplying(const InkPath& path,
                                                             const AffineTransform2D& transform) {
    return translated(InkPathMaps::applying(path, transform));
}

std::expected<InkPath, ElementMutationError> inkPathRotated(const InkPath& path, const AffineTransform2D& by,
                                                            Point about) {
    return translated(InkPathMaps::rotated(path, by, about));
}

} // namespace ElementMutation

} // namespace vantiro
