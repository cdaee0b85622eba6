/*
 * Builds the closed shapes as a single path primitive that carries both fill and stroke. The path
 * depends on the frame's size alone, its position being left to the transform, which is why a
 * moved shape can reuse its primitives.
 */
#include "DrawRendering/Build/ElementBuilds.hpp"
#include "DrawRendering/Build/RenderBuildSteps.hpp"
#include "DrawRendering/Outlines/ElementPathBuilder.hpp"
#include "DrawRendering/Style/ElementRenderStyle.hpp"

namespace vantiro {

namespace detail::ElementBuilds {

Built shape(const Element& element) {
    namespace Steps = RenderBuildSteps;
    const std::optional<ElementTransform> transform = Steps::transform(element);
    if (!transform)
        return Steps::omitted(element);
    const double opacity = Steps::opacityFactor(element);
    const ElementStyle& style = element.common().style;
    std::vector<RenderDiagnostic> diagnostics;
    RenderStroke stroke = ElementRenderBuilder::stroke(style, opacity, diagnostics);
    // An absent fill is no failure: the shape is then drawn with its stroke only.
    std::optional<RenderFill> fill = ElementRenderBuilder::fill(style, opacity, diagnostics);

    const Rect& frame = element.common().geometry.frame;
    const double width = frame.size().width().value();
    const double height = frame.size().height().value();
    std::optional<GeometryPath> path;
    // Only rectangles and diamonds have their roundness resolved, so only they can add a
    // diagnostic for it.
    switch (element.kind().which()) {
    case ElementKind::Case::rectangle:
        path = ElementPathBuilder::rectangle(
            width, height, ElementRenderBuilder::cornerRadius(style.roundness(), width, height, diagnostics));
        break;
    case ElementKind::Case::ellipse:
        path = ElementPathBuilder::ellipse(width, height);
        break;
    case ElementKind::Case::diamond:
        path = ElementPathBuilder::diamond(
            width, height, ElementRenderBuilder::cornerRadius(style.roundness(), width, height, diagnostics));
        break;
    case ElementKind::Case::triangle:
        path = ElementPathBuilder::triangle(width, height);
        break;
    // Leaves `path` empty, so a kind without a shape outline is omitted just like one whose path
    // could not be made. The diagnostics gathered so far are dropped with it.
    default:
        break;
    }
    if (!path)
        return Steps::omitted(element);

    std::vector<RenderPrimitive> primitives;
    primitives.push_back(RenderPathPrimitive{std::move(*path), std::move(stroke), std::move(fill),
                                             FillRule::nonZero, RenderPathInteraction::traced()});
    return Steps::finish(element, *transform, std::move(primitives), std::move(diagnostics));
}

} // namespace detail::ElementBuilds

} // namespace vantiro
