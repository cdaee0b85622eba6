// The element builders' style steps: the resolver's answers for one element's style combined into the
// stroke, fill and corner radius it is drawn with, every fallback appended to the element's diagnostics.
// The rest of ElementRenderBuilder (the per-kind builders) builds on these.
#pragma once

#include "DrawModel/Element/Records/ElementRoundness.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawRendering/Scene/RenderDiagnostic.hpp"
#include "DrawRendering/Scene/RenderFill.hpp"
#include "DrawRendering/Scene/RenderStroke.hpp"

#include <optional>
#include <vector>

namespace vantiro {

namespace ElementRenderBuilder {
// The stroke colour with the opacity factor (element opacity / 100) applied, the dash and cap of the
// stroke style and the stored width. Appends strokeColorFallback, then strokeStyleFallback.
RenderStroke stroke(const ElementStyle& style, double opacity, std::vector<RenderDiagnostic>& diagnostics);
// No fill unless the parsed background is visible before opacity; otherwise the background with the
// opacity applied, in the fill style's pattern. Appends backgroundColorFallback, then fillStyleFallback.
std::optional<RenderFill> fill(const ElementStyle& style, double opacity,
                               std::vector<RenderDiagnostic>& diagnostics);
// The radius for the shorter side of the frame; appends roundnessFallback for an unknown type.
double cornerRadius(const std::optional<ElementRoundness>& roundness, double width, double height,
                    std::vector<RenderDiagnostic>& diagnostics);
} // namespace ElementRenderBuilder

} // namespace vantiro
