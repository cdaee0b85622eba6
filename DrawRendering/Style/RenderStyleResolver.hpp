// Turns an element's stored style values (colour strings, stroke and fill style names that may be
// unknown, the stroke width, the roundness record) into the closed render vocabulary, saying for each
// value whether it had to fall back. Pure functions: nothing here is random or reads the element's seed
// or roughness. The editor and the exporters parse other colours (the canvas background) here too.
#pragma once

#include "DrawModel/Element/Records/ElementRoundness.hpp"
#include "DrawModel/Values/ColorString.hpp"
#include "DrawModel/Values/FillStyle.hpp"
#include "DrawModel/Values/StrokeStyle.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"
#include "DrawRendering/Scene/RenderFill.hpp"
#include "DrawRendering/Scene/RenderStroke.hpp"

#include <optional>
#include <string_view>

namespace vantiro {

// A resolved value and whether it is the fallback for an unusable stored one.
template <class Value> struct RenderStyleResolution {
    Value value;
    bool usedFallback = false;

    bool operator==(const RenderStyleResolution&) const = default;
};

struct RenderDashResolution {
    std::optional<DashPattern> dash; // absent: solid
    StrokeCap cap = StrokeCap::butt;

    bool operator==(const RenderDashResolution&) const = default;
};

namespace RenderStyleResolver {
// "#1e1e1e", opaque.
inline constexpr RenderColor fallbackStrokeColor{30.0 / 255.0, 30.0 / 255.0, 30.0 / 255.0, 1};
inline constexpr RenderColor fallbackCanvasColor{1, 1, 1, 1};
// -41 degrees: the direction of hatch, cross-hatch and zigzag lines.
inline constexpr double hatchAngleRadians = -0.715584993317675;
// The fixed radius of roundness type 3 when the roundness has no value.
inline constexpr double defaultFixedCornerRadius = 32;

// "transparent", or "#" and 3, 4, 6 or 8 hexadecimal digits (full-width digits too), in any case and
// counted as user-perceived characters; nothing else, not even surrounding spaces. Absent when the text
// does not parse.
std::optional<RenderColor> color(std::string_view from);
// The parsed colour, or the fallback stroke colour.
RenderStyleResolution<RenderColor> strokeColor(const ColorString& from);
// The parsed colour, or clear.
RenderStyleResolution<RenderColor> backgroundColor(const ColorString& from);
// The parsed colour of the document's view background, or opaque white.
RenderStyleResolution<RenderColor> canvasColor(const ColorString& from);

// Solid, dashed [8, 8 + w] or dotted [1.5, 6 + w] with a round cap; an unknown style is solid.
RenderStyleResolution<RenderDashResolution> dashPattern(const StrokeStyle& style, double strokeWidth);
// No fill when the background is not visible (an unknown style is then not reported); otherwise the
// pattern at spacing max(4w, 1), an unknown style solid.
RenderStyleResolution<std::optional<RenderFillPattern>> fillPattern(const FillStyle& style, bool isVisible,
                                                                    double strokeWidth);
// max(w / 2, 0.5).
double patternLineWidth(double strokeWidth);
// Types 1 and 2: a quarter of the size; type 3: the fixed value capped by that; other types: 0.
RenderStyleResolution<double> cornerRadius(const std::optional<ElementRoundness>& roundness, double size);
// Whether lines are drawn as curves: types 1 to 3; other types are straight.
RenderStyleResolution<bool> isRounded(const std::optional<ElementRoundness>& roundness);
} // namespace RenderStyleResolver

} // namespace vantiro
