/*
 * Lays the text out in a box of the frame's size and wraps the result in one text primitive. Only
 * a missing transform, box or bounds omits the element; trouble with colour, font or layout is
 * reported as a diagnostic on an element that is still built.
 */
#include "DrawRendering/Build/ElementBuilds.hpp"
#include "DrawRendering/Build/RenderBuildSteps.hpp"
#include "DrawRendering/Fonts/TextFontCatalog.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"
#include "DrawRendering/Text/TextLayoutEngine.hpp"

#include <algorithm>

namespace vantiro {

namespace detail::ElementBuilds {

Built text(const Element& element, const TextElement& text) {
    namespace Steps = RenderBuildSteps;
    const std::optional<ElementTransform> transform = Steps::transform(element);
    if (!transform)
        return Steps::omitted(element);
    const double opacity = Steps::opacityFactor(element);
    const Rect& frame = element.common().geometry.frame;
    // The box starts at 0, 0 because primitives are in local coordinates; the transform brings in
    // the frame's position.
    const std::optional<Rect> box =
        Rect::make(0, 0, frame.size().width().value(), frame.size().height().value());
    if (!box)
        return Steps::omitted(element);

    std::vector<RenderDiagnostic> diagnostics;
    // The text keeps its colour; the renderer applies the opacity to the glyphs.
    const RenderStyleResolution<RenderColor> color =
        RenderStyleResolver::strokeColor(element.common().style.strokeColor());
    if (color.usedFallback)
        diagnostics.push_back(RenderDiagnostic::strokeColorFallback);

    const TextLayoutEngine engine(TextFontCatalog::shared());
    auto layout = std::make_shared<const TextLayout>(engine.layout(TextLayoutRequest::storedFrame(
        text.text(), *box, text.fontFamily(), text.fontSize().value(), text.lineHeight().value(),
        text.baseline().value(), text.textAlign(), text.verticalAlign())));
    // Three different font problems count as one, so the element gets a single fallback diagnostic
    // however many the layout reports.
    const auto fontFallback = [](TextLayoutDiagnostic diagnostic) {
        return diagnostic == TextLayoutDiagnostic::unknownFontFamily ||
               diagnostic == TextLayoutDiagnostic::missingBundledFontResource ||
               diagnostic == TextLayoutDiagnostic::fontCascadeFallbackUsed;
    };
    if (std::ranges::any_of(layout->diagnostics, fontFallback))
        diagnostics.push_back(RenderDiagnostic::textFontFallback);
    if (!layout->isLaidOut())
        diagnostics.push_back(RenderDiagnostic::textLayoutFailed);

    std::vector<RenderPrimitive> primitives;
    // The layout is moved away here, so its diagnostics have to be read before this line.
    primitives.push_back(RenderTextPrimitive{std::move(layout), *box, color.value, opacity});
    return Steps::finish(element, *transform, std::move(primitives), std::move(diagnostics));
}

} // namespace detail::ElementBuilds

} // namespace vantiro
