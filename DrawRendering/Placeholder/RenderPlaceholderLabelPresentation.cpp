/*
 * Takes the text, clip frame and colour from a placeholder and leaves the inset, size and font
 * category at their defaults. The font and the baseline are not stored but worked out from these
 * values on request.
 */
#include "DrawRendering/Placeholder/RenderPlaceholderLabelPresentation.hpp"

#include "DrawRendering/Fonts/TextFontCatalog.hpp"
#include "Platform/Unicode/Whitespace.hpp"

namespace vantiro {

RenderPlaceholderLabelPresentation
RenderPlaceholderLabelPresentation::make(const RenderPlaceholderPrimitive& placeholder) {
    RenderPlaceholderLabelPresentation presentation;
    // A label of white space alone becomes empty here, so hasLabel is then false.
    presentation.label = Unicode::trimmingWhitespaceAndNewlines(placeholder.label);
    presentation.clipFrame = placeholder.frame;
    presentation.color = placeholder.outline.color;
    return presentation;
}

Text::Font RenderPlaceholderLabelPresentation::font() const {
    return font(*TextFontCatalog::shared());
}

Text::Font RenderPlaceholderLabelPresentation::font(const TextFontCatalog& catalog) const {
    return Text::Font(catalog.fallbackFace(fontCategory), pointSize);
}

std::string RenderPlaceholderLabelPresentation::fontPostScriptName() const {
    return font().face().postScriptName();
}

// Resolves the font on each call; a caller that already holds it can pass it to the other
// overload.
std::optional<Point> RenderPlaceholderLabelPresentation::baselineOrigin() const {
    return baselineOrigin(font());
}

std::optional<Point> RenderPlaceholderLabelPresentation::baselineOrigin(const Text::Font& font) const {
    // With y down, a frame top of 10, inset 2 and ascent 9 put the baseline at 21.
    return Point::make(clipFrame.minX().value() + inset,
                       clipFrame.minY().value() + inset + font.metrics().ascent);
}

} // namespace vantiro

// Mixes in the same six fields that equality compares, in a fixed order.
std::size_t std::hash<vantiro::RenderPlaceholderLabelPresentation>::operator()(
    const vantiro::RenderPlaceholderLabelPresentation& presentation) const {
    std::size_t seed = std::hash<std::string>{}(presentation.label);
    vantiro::GeometryHash::combine(seed, std::hash<vantiro::Rect>{}(presentation.clipFrame));
    vantiro::GeometryHash::combineNumber(seed, presentation.inset);
    vantiro::GeometryHash::combineNumber(seed, presentation.pointSize);
    vantiro::GeometryHash::combine(seed, static_cast<std::size_t>(presentation.fontCategory));
    vantiro::GeometryHash::combine(seed, std::hash<vantiro::RenderColor>{}(presentation.color));
    return seed;
}
