// The steps every element builder shares: the transform first (an element without one is omitted), the
// opacity factor, and at the end the visual bounds that make a rendered element (an element without them
// is omitted).
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawRendering/Queries/PathControlExtremes.hpp"
#include "DrawRendering/Scene/RenderElement.hpp"

#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace vantiro::detail::RenderBuildSteps {

// What a builder makes, before it becomes an outcome: the whole-scene build moves the element out of it.
using Built = std::variant<RenderElement, RenderOmission>;
RenderElementOutcome outcome(Built built);

Built omitted(const Element& element);
std::optional<ElementTransform> transform(const Element& element);
// The element's opacity, 0 to 100, as a factor.
double opacityFactor(const Element& element);
// `knownExtremes`: the control point extremes of path primitives where the builder has them (one entry
// per primitive), which spares the bounds a walk over their points.
Built finish(const Element& element, const ElementTransform& transform,
             std::vector<RenderPrimitive> primitives, std::vector<RenderDiagnostic> diagnostics,
             std::span<const std::optional<PathControlExtremes>> knownExtremes = {});

} // namespace vantiro::detail::RenderBuildSteps
