/*
 * Resizes one element about an anchor, either uniformly or with separate factors along a
 * selection's axes. The entry point refuses what it cannot map, hands equal factors to
 * ElementMutation::scale, and otherwise chooses a path by element kind. Shapes and linear elements
 * are mapped through AxisScale, ink through InkPathMaps::scaled. The given element is left
 * unchanged: a success yields an Element value, and a step that fails ends the resize with an
 * ElementMutationError.
 */
#include "DrawModel/Element/Resize/ElementResize.hpp"

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Size.hpp"
#include "DrawModel/Element/Edits/VersionRule.hpp"
#include "DrawModel/Element/Factory/InkPathMaps.hpp"
#include "DrawModel/Element/Resize/ResizeMaps.hpp"
#include "Platform/Expected.hpp"

#include <utility>

namespace vantiro {

namespace {

constexpr auto invalidGeometry = ElementMutationError::invalidDerivedGeometry;

// S(p) = a + R(t)(sx * u, sy * v), where (u, v) = R(-t)(p - a): the point stretched along the
// selection's axes about the anchor.
class AxisScale {
public:
    // Both rotations are built once here, so a linear element with many points reuses them, and an
    // angle that gives no transform fails before any point is mapped.
    static std::expected<AxisScale, ElementMutationError> make(Angle axisAngle, Scalar scaleX, Scalar scaleY,
                                                               Point anchor) {
        const std::optional<AffineTransform2D> back = AffineTransform2D::rotation(axisAngle.negated());
        if (!back)
            return std::unexpected(invalidGeometry);
        const std::optional<AffineTransform2D> forward = AffineTransform2D::rotation(axisAngle);
        if (!forward)
            return std::unexpected(invalidGeometry);
        return AxisScale(*back, *forward, scaleX, scaleY, anchor);
    }

    // With the anchor at (0, 0), an axis angle of 90 degrees and factors 2 and 3, the point (0, 5)
    // lies on the selection's own x axis, so it takes the factor 2 and lands on (0, 10). The
    // anchor has a zero offset and maps to itself.
    std::expected<Point, ElementMutationError> operator()(Point point) const {
        const std::optional<Vector> offset = point.vectorFrom(anchor_);
        if (!offset)
            return std::unexpected(invalidGeometry);
        const std::optional<Vector> along = back_.applyLinear(*offset);
        if (!along)
            return std::unexpected(invalidGeometry);
        // The factors have to be applied between the two rotations, while the offset is expressed
        // in selection axes; after turning back they would act along the scene axes instead.
        const std::optional<Vector> stretched =
            Vector::make(scaleX_.value() * along->dx.value(), scaleY_.value() * along->dy.value());
        if (!stretched)
            return std::unexpected(invalidGeometry);
        const std::optional<Vector> turned = forward_.applyLinear(*stretched);
        if (!turned)
            return std::unexpected(invalidGeometry);
        const std::optional<Point> mapped = anchor_.offset(*turned);
        if (!mapped)
            return std::unexpected(invalidGeometry);
        return *mapped;
    }

private:
    AxisScale(AffineTransform2D back, AffineTransform2D forward, Scalar scaleX, Scalar scaleY, Point anchor)
        : back_(back), forward_(forward), scaleX_(scaleX), scaleY_(scaleY), anchor_(anchor) {}

    // These two must come from the same angle with opposite signs. Otherwise factors of 1 would no
    // longer leave a point where it was.
    AffineTransform2D back_;
    AffineTransform2D forward_;
    Scalar scaleX_;
    Scalar scaleY_;
    Point anchor_;
};

// A shape keeps its own axes: its width takes sx and its height sy whatever its angle, and its centre
// follows the stretch.
std::expected<Element, ElementMutationError> stretchedShape(const Element& element, const AxisScale& stretch,
                                                            Scalar scaleX, Scalar scaleY,
                                                            const ElementProviders& providers) {
    const Rect& frame = element.common().geometry.frame;
    // A 100 by 40 frame with factors 2 and 0.5 becomes 200 by 20, even if the shape is turned by
    // 90 degrees.
    const std::optional<Size> size =
        Size::make(scaleX.value() * frame.width().value(), scaleY.value() * frame.height().value());
    if (!size)
        return std::unexpected(invalidGeometry);
    const std::optional<Point> center = frame.center();
    if (!center)
        return std::unexpected(invalidGeometry);
    // Rotation is about the frame's centre, so the centre of the unrotated frame is also its place
    // in the scene and can be stretched without applying the element's angle.
    const Point newCenter = VANTIRO_TRY(stretch(*center));
    const std::optional<Rect> newFrame = Rect::centered(newCenter, *size);
    if (!newFrame)
        return std::unexpected(invalidGeometry);
    // Starting from a copy carries the angle and the other common fields over; only the frame is
    // replaced before the old element and the new fields go to the version rule.
    ElementCommon common = element.common();
    common.geometry.frame = *newFrame;
    return detail::VersionRule::settle(element, std::move(common), providers.clock, providers.random);
}

std::expected<Element, ElementMutationError> stretchedLinear(const Element& element,
                                                             const LinearElement& linear,
                                                             const AxisScale& stretch,
                                                             const ElementProviders& providers) {
    // Stored points are relative to the frame, but the anchor and selection axes belong to the
    // scene, so the points are converted first and rebuildLinear receives the stretched scene
    // points.
    ElementMutation::WorldPoints world =
        VANTIRO_TRY(ElementMutation::worldPoints(linear, element.common().geometry));
    for (Point& point : world.points)
        point = VANTIRO_TRY(stretch(point));
    // This point shares the vertices' coordinates and must take the same map, or it would stay
    // behind them. An absent one stays absent.
    if (world.lastCommittedPoint)
        world.lastCommittedPoint = VANTIRO_TRY(stretch(*world.lastCommittedPoint));
    return ElementMutation::rebuildLinear(element, world.points, world.lastCommittedPoint, providers.clock,
                                          providers.random);
}

std::expected<Element, ElementMutationError>
stretchedFreeDraw(const Element& element, const FreeDrawElement& ink, const ElementGeometry& selection,
                  Scalar scaleX, Scalar scaleY, Point anchor, const ElementProviders& providers) {
    const ElementGeometry& geometry = element.common().geometry;
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return std::unexpected(invalidGeometry);
    // The ink is taken to scene coordinates for the same reason, using the element's own angle;
    // the selection's angle only enters in the scaling below.
    const InkPath world =
        VANTIRO_TRY(ElementMutation::inkPathApplying(ink.path(), transform->localToWorldTransform));
    // The axis-scale map reports the factory's failures too; every failure but the edits' own is a
    // geometry that cannot be derived.
    std::expected<InkPath, InkPathMapError> stretched =
        InkPathMaps::scaled(world, scaleX, scaleY, selection.angle, anchor);
    if (!stretched) {
        const ElementMutationError* own = stretched.error().getIf<ElementMutationError>();
        return std::unexpected(own ? *own : invalidGeometry);
    }
    return ElementMutation::rebuildFreeDraw(element, *stretched, providers.clock, providers.random);
}

} // namespace

namespace ElementEdits {

std::expected<Element, ElementMutationError> resized(const Element& element, const ElementGeometry& selection,
                                                     Scalar scaleX, Scalar scaleY, Point anchor,
                                                     const ElementProviders& providers) {
    if (element.kind().which() == ElementKind::Case::unsupported)
        return std::unexpected(ElementMutationError::unsupportedElement);
    // This has to come before the equality test, since two equal factors of 0 or -1 would
    // otherwise go on to the uniform scale.
    if (!(scaleX > Scalar::zero() && scaleY > Scalar::zero()))
        return std::unexpected(invalidGeometry);
    // The comparison is exact: 1.5 and 1.5 scale uniformly and do not use the selection at all,
    // while 1.5 and 1.6 go on to the stretch by kind.
    if (scaleX == scaleY)
        return ElementMutation::scale(element, scaleX, anchor, providers.clock, providers.random);

    const ElementKind& kind = element.kind();
    // A text payload has a single font size, which cannot follow two different factors. Text with
    // equal factors has already returned above.
    if (kind.asText() != nullptr)
        return std::unexpected(ElementMutationError::incompatibleKind);
    if (const FreeDrawElement* ink = kind.asFreeDraw())
        return stretchedFreeDraw(element, *ink, selection, scaleX, scaleY, anchor, providers);
    const AxisScale stretch = VANTIRO_TRY(AxisScale::make(selection.angle, scaleX, scaleY, anchor));
    if (const LinearElement* linear = kind.asLinear())
        return stretchedLinear(element, *linear, stretch, providers);
    // Every kind not picked out above ends here, so a new kind that carries its own points would
    // only have its frame stretched until it gets a branch.
    return stretchedShape(element, stretch, scaleX, scaleY, providers);
}

// Adds no tests of its own; the result of ElementMutation::scale, error included, is returned as
// it comes.
std::expected<Element, ElementMutationError> scaled(const Element& element, Scalar by, Point about,
                                                    const ElementProviders& providers) {
    return ElementMutation::scale(element, by, about, providers.clock, providers.random);
}

} // namespace ElementEdits

} // namespace vantiro
