/*
 * Tests a scene point against an element by carrying it into the element's local space and trying
 * the primitives in turn until one is hit. Text is tested by its frame, a path first by its fill
 * and then by its distance to the outline.
 */
#include "DrawRendering/Queries/RenderElementHitTester.hpp"

#include "DrawGeometry/GeometryPathHitTester.hpp"
#include "DrawRendering/Queries/RenderVisibility.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace RenderElementHitTester {
namespace {

// Floor that keeps the flattening tolerance above zero when the hit tolerance is zero or tiny.
inline constexpr double smallestFlatteningTolerance = 1e-6;

bool hitsPath(const RenderPathPrimitive& primitive, Point local, Scalar tolerance, Scalar flattening) {
    const bool fillVisible = RenderVisibility::hasVisibleFill(primitive);
    if (fillVisible && GeometryPathHitTester::contains(local, primitive.path, primitive.fillRule, flattening))
        return true;
    // How far from the outline still counts: with tolerance 2 and a visible stroke 6 wide, 2 + 6 /
    // 2 = 5. If Scalar::make rejects the sum, the outline cannot be hit.
    std::optional<Scalar> reach;
    if (RenderVisibility::hasVisibleStroke(primitive))
        reach = Scalar::make(tolerance.value() + primitive.stroke->width / 2);
    else if (fillVisible && primitive.interaction.hitsBoundaryWithinTolerance)
        reach = tolerance;
    else
        return false;
    if (!reach)
        return false;
    const std::optional<Scalar> distance = GeometryPathHitTester::distance(local, primitive.path, flattening);
    return distance && *distance <= *reach;
}

} // namespace

bool hitTest(const RenderElement& element, Point point, Scalar tolerance) {
    if (tolerance.value() < 0)
        return false;
    const std::optional<Point> local = element.transform.worldToLocalTransform.apply(point);
    if (!local)
        return false;
    // Curves are flattened to a quarter of the tolerance: 2 gives 0.5, while 0 falls back to the
    // floor.
    const double quarter = tolerance.value() / 4;
    const Scalar flattening = VANTIRO_MUST(
        Scalar::make(quarter > smallestFlatteningTolerance ? quarter : smallestFlatteningTolerance));
    for (const RenderPrimitive& primitive : element.primitives) {
        if (const RenderTextPrimitive* text = primitive.asText()) {
            if (RenderVisibility::isVisible(*text) && text->frame.contains(*local))
                return true;
        } else if (const RenderPathPrimitive* path = primitive.asPath()) {
            if (hitsPath(*path, *local, tolerance, flattening))
                return true;
        }
    }
    return false;
}

} // namespace RenderElementHitTester

} // namespace vantiro
