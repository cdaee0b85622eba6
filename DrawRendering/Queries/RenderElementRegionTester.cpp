/*
 * Decides whether an element passes a marquee test by mapping its visible primitives into scene
 * space, where the rectangle lives, and handing them to GeometryPathRegionTester. testPath and
 * testText answer three ways: no value for a primitive that takes no part, otherwise pass or fail.
 * test folds these answers by mode and stops once one settles the result.
 */
#include "DrawRendering/Queries/RenderElementRegionTester.hpp"

#include "DrawGeometry/GeometryPathRegionTester.hpp"
#include "DrawRendering/Queries/RenderVisibility.hpp"

#include <array>
#include <optional>

namespace vantiro {

namespace RenderElementRegionTester {
namespace {

// Absent when the primitive takes no part; otherwise whether it passed (a failed mapping does not).
std::optional<bool> testPath(const RenderPathPrimitive& primitive, const AffineTransform2D& toScene,
                             Rect region, PathRegionMode mode, Scalar tolerance) {
    const bool fillVisible = RenderVisibility::hasVisibleFill(primitive);
    const bool strokeVisible = RenderVisibility::hasVisibleStroke(primitive);
    if (!fillVisible && !strokeVisible)
        return std::nullopt;
    const std::optional<GeometryPath> mapped = primitive.path.applying(toScene);
    // An invisible stroke adds no width, so a path seen only by its fill is tested without any
    // outset; a negative width also counts as 0.
    const double width = strokeVisible && primitive.stroke->width > 0 ? primitive.stroke->width : 0;
    const std::optional<Scalar> halfWidth = Scalar::make(width / 2);
    if (!mapped || !halfWidth)
        return false;
    const std::optional<PathFillRule> areaRule =
        fillVisible ? std::optional<PathFillRule>(primitive.fillRule) : std::nullopt;
    return GeometryPathRegionTester::test(*mapped, region, mode, areaRule, *halfWidth, tolerance);
}

std::optional<bool> testText(const RenderTextPrimitive& primitive, const AffineTransform2D& toScene,
                             Rect region, PathRegionMode mode) {
    if (!RenderVisibility::isVisible(primitive))
        return std::nullopt;
    // The corners are mapped one by one because a rotated frame is no longer an upright rectangle;
    // the text is then tested as a filled quadrilateral.
    std::array<Point, 4> corners = primitive.frame.corners();
    for (Point& corner : corners) {
        const std::optional<Point> mapped = toScene.apply(corner);
        if (!mapped)
            return false;
        corner = *mapped;
    }
    return GeometryPathRegionTester::test(corners, region, mode, PathFillRule::nonZero, Scalar::zero());
}

} // namespace

bool test(const RenderElement& element, Rect region, PathRegionMode mode, Scalar tolerance) {
    if (!(tolerance.value() > 0))
        return false;
    const AffineTransform2D& toScene = element.transform.localToWorldTransform;
    bool tested = false;
    for (const RenderPrimitive& primitive : element.primitives) {
        std::optional<bool> passed;
        if (const RenderPathPrimitive* path = primitive.asPath())
            passed = testPath(*path, toScene, region, mode, tolerance);
        else if (const RenderTextPrimitive* text = primitive.asText())
            passed = testText(*text, toScene, region, mode);
        if (!passed)
            continue;
        tested = true;
        // One touching primitive settles an intersection and one failing primitive a containment;
        // otherwise the remaining primitives still have a say.
        if (mode == PathRegionMode::intersection && *passed)
            return true;
        if (mode == PathRegionMode::containment && !*passed)
            return false;
    }
    // An intersection that gets here found no hit; a containment found no failure, which counts
    // only if something was tested.
    return mode == PathRegionMode::containment && tested;
}

} // namespace RenderElementRegionTester

} // namespace vantiro
