// How an element is stroked and filled: colours, fill and stroke styles, width, roughness, corner rounding
// and opacity. The stored vocabularies are accepted as given; only a negative stroke width is refused.
#pragma once

#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Element/Records/ElementRoundness.hpp"
#include "DrawModel/Element/Records/Opacity.hpp"
#include "DrawModel/Values/ColorString.hpp"
#include "DrawModel/Values/FillStyle.hpp"
#include "DrawModel/Values/OpenInteger.hpp"
#include "DrawModel/Values/StrokeStyle.hpp"

#include <optional>

namespace vantiro {

// The constructor is private and there are no setters, so changing one property means passing all
// eight values through make again, which repeats the width test.
class ElementStyle {
public:
    // A width of 0 (or -0) draws no stroke and is accepted.
    static std::optional<ElementStyle> make(ColorString strokeColor, ColorString backgroundColor,
                                            FillStyle fillStyle, Scalar strokeWidth, StrokeStyle strokeStyle,
                                            OpenInteger roughness, std::optional<ElementRoundness> roundness,
                                            Opacity opacity);
    // Returns a plain style, not an optional, because its fixed values leave nothing to refuse.
    static ElementStyle defaults();
    // defaults() takes its stroke colour from here, so the two stay in step when the colour
    // changes.
    static ColorString defaultStrokeColor();

    const ColorString& strokeColor() const { return strokeColor_; }
    const ColorString& backgroundColor() const { return backgroundColor_; }
    const FillStyle& fillStyle() const { return fillStyle_; }
    Scalar strokeWidth() const { return strokeWidth_; }
    const StrokeStyle& strokeStyle() const { return strokeStyle_; }
    const OpenInteger& roughness() const { return roughness_; }
    const std::optional<ElementRoundness>& roundness() const { return roundness_; }
    Opacity opacity() const { return opacity_; }

    // Compares member by member, so a new field joins the comparison without further work, but the
    // hash below has to be extended by hand.
    bool operator==(const ElementStyle&) const = default;

private:
    // Performs no validation; callers inside the class must pass a width that is not negative.
    ElementStyle(ColorString strokeColor, ColorString backgroundColor, FillStyle fillStyle,
                 Scalar strokeWidth, StrokeStyle strokeStyle, OpenInteger roughness,
                 std::optional<ElementRoundness> roundness, Opacity opacity);

    ColorString strokeColor_;
    ColorString backgroundColor_;
    FillStyle fillStyle_;
    // Not below zero, by the test in make or the constant in defaults().
    Scalar strokeWidth_;
    StrokeStyle strokeStyle_;
    OpenInteger roughness_;
    std::optional<ElementRoundness> roundness_;
    Opacity opacity_;
};

} // namespace vantiro

// Equal styles must hash equally, so this may only use state that operator== also compares.
// Leaving a field out would cause more collisions but would not break lookups.
template <> struct std::hash<vantiro::ElementStyle> {
    std::size_t operator()(const vantiro::ElementStyle& style) const {
        return vantiro::detail::ModelHash::of(style.strokeColor(), style.backgroundColor(), style.fillStyle(),
                                              style.strokeWidth(), style.strokeStyle(), style.roughness(),
                                              style.roundness(), style.opacity());
    }
};
