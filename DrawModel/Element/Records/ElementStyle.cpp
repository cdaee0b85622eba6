/*
 * Creates element styles by two routes that meet in the private constructor: make tests the stroke
 * width and may return nullopt, while defaults supplies fixed values and cannot refuse.
 */
#include "DrawModel/Element/Records/ElementStyle.hpp"

namespace vantiro {

std::optional<ElementStyle> ElementStyle::make(ColorString strokeColor, ColorString backgroundColor,
                                               FillStyle fillStyle, Scalar strokeWidth,
                                               StrokeStyle strokeStyle, OpenInteger roughness,
                                               std::optional<ElementRoundness> roundness, Opacity opacity) {
    // Opacity needs no test here because Opacity::make already limits it to 0 through 100.
    if (strokeWidth.value() < 0.0)
        return std::nullopt;
    return ElementStyle(std::move(strokeColor), std::move(backgroundColor), std::move(fillStyle), strokeWidth,
                        std::move(strokeStyle), roughness, std::move(roundness), opacity);
}

ElementStyle ElementStyle::defaults() {
    // This goes round make, so the constants must keep the width rule themselves; 2.0 does. The
    // nullopt means that no roundness record is present, which differs from a record without a
    // value.
    return ElementStyle(defaultStrokeColor(), ColorString{"transparent"}, FillStyle(FillStyle::Kind::solid),
                        Scalar::constant(2.0), StrokeStyle(StrokeStyle::Kind::solid), OpenInteger{1},
                        std::nullopt, Opacity::defaults());
}

ColorString ElementStyle::defaultStrokeColor() {
    return ColorString{"#1e1e1e"};
}

ElementStyle::ElementStyle(ColorString strokeColor, ColorString backgroundColor, FillStyle fillStyle,
                           Scalar strokeWidth, StrokeStyle strokeStyle, OpenInteger roughness,
                           std::optional<ElementRoundness> roundness, Opacity opacity)
    : strokeColor_(std::move(strokeColor)), backgroundColor_(std::move(backgroundColor)),
      fillStyle_(std::move(fillStyle)), strokeWidth_(strokeWidth), strokeStyle_(std::move(strokeStyle)),
      roughness_(roughness), roundness_(std::move(roundness)), opacity_(opacity) {}

} // namespace vantiro
