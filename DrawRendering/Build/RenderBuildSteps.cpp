/*
 * Shared start and end of the element builders: a missing transform or missing bounds both end in
 * the same omission, so a builder can return early at any step.
 */
#include "DrawRendering/Build/RenderBuildSteps.hpp"

#include "DrawRendering/Outlines/ElementPathBuilder.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"

namespace vantiro::detail::RenderBuildSteps {

RenderElementOutcome outcome(Built built) {
    return std::visit([](auto&& made) { return RenderElementOutcome(std::move(made)); }, std::move(built));
}

Built omitted(const Element& element) {
    return RenderOmission{element.id(), RenderOmission::Reason::derivedGeometryFailed()};
}

std::optional<ElementTransform> transform(const Element& element) {
    return ElementPathBuilder::transform(element.common().geometry);
}

// An opacity of 50 gives 0.5.
double opacityFactor(const Element& element) {
    return element.common().style.opacity().value().value() / 100;
}

Built finish(const Element& element, const ElementTransform& transform,
             std::vector<RenderPrimitive> primitives, std::vector<RenderDiagnostic> diagnostics,
             std::span<const std::optional<PathControlExtremes>> knownExtremes) {
    // The bounds are taken in world coordinates while the primitives stay local, and they must be
    // computed before the primitives are moved into the result below.
    std::optional<Rect> bounds =
        RenderBounds::visualBounds(primitives, transform.localToWorldTransform, knownExtremes);
    if (!bounds)
        return omitted(element);
    const ElementCommon& common = element.common();
    return RenderElement{
        common.id, common.version,        common.versionNonce, transform, std::move(primitives),
        bounds,    std::move(diagnostics)};
}

} // namespace vantiro::detail::RenderBuildSteps
