// How the type string inside a placeholder box is written, the same by every back end: the trimmed text,
// the font and size, where its first baseline starts, what it is clipped to and its colour. The renderer
// draws it and the SVG writer emits it from these values.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Fonts/TextFontCategory.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"
#include "DrawRendering/Scene/RenderPrimitive.hpp"
#include "Platform/Text/Font.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vantiro {

class TextFontCatalog;

struct RenderPlaceholderLabelPresentation {
    std::string label; // the placeholder's label without white space at either end
    Rect clipFrame;    // the placeholder's frame, local to the element
    double inset = 2;
    double pointSize = 11;
    TextFontCategory fontCategory = TextFontCategory::sans;
    RenderColor color; // the outline's colour

    static RenderPlaceholderLabelPresentation make(const RenderPlaceholderPrimitive& placeholder);

    // Nothing is written without a label.
    bool hasLabel() const { return !label.empty(); }
    // The category's face at the point size: for sans the system's interface face (Helvetica when it has
    // none), for monospaced Menlo, as the shared font catalog resolves them.
    Text::Font font() const;
    Text::Font font(const TextFontCatalog& catalog) const;
    std::string fontPostScriptName() const;
    // (minX + inset, minY + inset + the font's ascent); absent when not finite.
    std::optional<Point> baselineOrigin() const;
    std::optional<Point> baselineOrigin(const Text::Font& font) const;

    bool operator==(const RenderPlaceholderLabelPresentation&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::RenderPlaceholderLabelPresentation> {
    std::size_t operator()(const vantiro::RenderPlaceholderLabelPresentation& presentation) const;
};
