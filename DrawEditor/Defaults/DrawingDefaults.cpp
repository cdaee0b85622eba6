/*
 * Supplies the style settings that new elements start from: one shared standard set, their
 * conversion into a complete element style, and the arrowheads per linear tool. Named options such
 * as stroke width become concrete values through DrawingOptions only when a style is made. The
 * hash folds the settings into one value so that they can serve as a key.
 */
#include "DrawEditor/Defaults/DrawingDefaults.hpp"

#include "DrawGeometry/GeometryHash.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

// Built on the first call and shared afterwards; the language makes that first construction safe
// across threads. It is const, so a caller that wants other settings has to change a copy.
const DrawingDefaults& DrawingDefaults::standard() {
    static const DrawingDefaults defaults;
    return defaults;
}

// The override replaces the stroke colour for this one style and leaves the stored default alone.
// Text settings are not used here.
ElementStyle DrawingDefaults::elementStyle(StrokeWidthScale scale,
                                           std::optional<StyleColor> strokeColorOverride) const {
    const std::optional<ElementStyle> style =
        ElementStyle::make(ColorString{strokeColorOverride.value_or(strokeColor).hexString()},
                           ColorString{backgroundColor.hexString()}, DrawingOptions::fillStyle(fillStyle),
                           DrawingOptions::strokeWidth(strokeWidth, scale),
                           DrawingOptions::strokeStyle(strokeStyle), OpenInteger{1}, std::nullopt, opacity);
    // Only a negative width is refused, and no table holds one.
    if (!style)
        detail::stopOnImpossibleFailure("DrawingDefaults::elementStyle", __FILE__, __LINE__);
    return *style;
}

// Any kind other than line gets the arrow pair. The setter below splits the kinds the same way, so
// what it writes is what this reads.
const ArrowheadPair& DrawingDefaults::arrowheads(LinearToolKind kind) const {
    return kind == LinearToolKind::line ? lineArrowheads : arrowArrowheads;
}

void DrawingDefaults::setArrowheads(ArrowheadPair pair, LinearToolKind kind) {
    (kind == LinearToolKind::line ? lineArrowheads : arrowArrowheads) = pair;
}

} // namespace vantiro

// Equal defaults must hash alike, so a field may be added here only if equality compares it too.
std::size_t std::hash<vantiro::DrawingDefaults>::operator()(const vantiro::DrawingDefaults& defaults) const {
    std::size_t seed = 0;
    for (const vantiro::StyleColor& color :
         {defaults.strokeColor, defaults.textColor, defaults.backgroundColor})
        vantiro::GeometryHash::combine(seed, std::hash<vantiro::StyleColor>{}(color));
    // The options have different enum types; casting them to size_t lets one list and one loop
    // take them all.
    for (const std::size_t option :
         {static_cast<std::size_t>(defaults.fillStyle), static_cast<std::size_t>(defaults.strokeWidth),
          static_cast<std::size_t>(defaults.strokeStyle), static_cast<std::size_t>(defaults.textSize),
          static_cast<std::size_t>(defaults.textFont), static_cast<std::size_t>(defaults.textAlign),
          static_cast<std::size_t>(defaults.freeDrawVariability)})
        vantiro::GeometryHash::combine(seed, option);
    vantiro::GeometryHash::combine(seed, std::hash<vantiro::Opacity>{}(defaults.opacity));
    vantiro::GeometryHash::combine(seed, std::hash<vantiro::ArrowheadPair>{}(defaults.lineArrowheads));
    vantiro::GeometryHash::combine(seed, std::hash<vantiro::ArrowheadPair>{}(defaults.arrowArrowheads));
    return seed;
}
