/*
 * Builds the stroke, fill and corner radius of one element by asking RenderStyleResolver for each
 * part and adding a diagnostic whenever the answer is a fallback. A fallback never stops the work:
 * the substitute value is used and the caller's diagnostics list only grows. Opacity is multiplied
 * in last, after the stored colours have been resolved.
 */
#include "DrawRendering/Style/ElementRenderStyle.hpp"

#include "DrawRendering/Style/RenderStyleResolver.hpp"

#include <algorithm>

namespace vantiro {

namespace ElementRenderBuilder {

RenderStroke stroke(const ElementStyle& style, double opacity, std::vector<RenderDiagnostic>& diagnostics) {
    const RenderStyleResolution<RenderColor> color = RenderStyleResolver::strokeColor(style.strokeColor());
    if (color.usedFallback)
        diagnostics.push_back(RenderDiagnostic::strokeColorFallback);
    const double width = style.strokeWidth().value();
    RenderStyleResolution<RenderDashResolution> dash =
        RenderStyleResolver::dashPattern(style.strokeStyle(), width);
    if (dash.usedFallback)
        diagnostics.push_back(RenderDiagnostic::strokeStyleFallback);
    return RenderStroke{color.value.applyingOpacity(opacity), width, std::move(dash.value.dash),
                        dash.value.cap};
}

std::optional<RenderFill> fill(const ElementStyle& style, double opacity,
                               std::vector<RenderDiagnostic>& diagnostics) {
    const RenderStyleResolution<RenderColor> color =
        RenderStyleResolver::backgroundColor(style.backgroundColor());
    if (color.usedFallback)
        diagnostics.push_back(RenderDiagnostic::backgroundColorFallback);
    const double width = style.strokeWidth().value();
    // Visibility is judged on the colour before opacity, so opacity alone never removes the fill.
    // The pattern is empty only for an invisible colour, and a background diagnostic added above
    // stays in the list even then.
    const RenderStyleResolution<std::optional<RenderFillPattern>> pattern =
        RenderStyleResolver::fillPattern(style.fillStyle(), color.value.isVisible(), width);
    if (pattern.usedFallback)
        diagnostics.push_back(RenderDiagnostic::fillStyleFallback);
    if (!pattern.value)
        return std::nullopt;
    return RenderFill{RenderPaint::color(color.value.applyingOpacity(opacity)), *pattern.value,
                      RenderStyleResolver::patternLineWidth(width)};
}

double cornerRadius(const std::optional<ElementRoundness>& roundness, double width, double height,
                    std::vector<RenderDiagnostic>& diagnostics) {
    // The shorter side sets the size: a 200 by 80 frame of type 2 gets 0.25 * 80 = 20.
    const RenderStyleResolution<double> radius =
        RenderStyleResolver::cornerRadius(roundness, std::min(width, height));
    if (radius.usedFallback)
        diagnostics.push_back(RenderDiagnostic::roundnessFallback);
    return radius.value;
}

} // namespace ElementRenderBuilder

} // namespace vantiro
