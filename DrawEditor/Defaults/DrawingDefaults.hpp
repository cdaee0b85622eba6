// The style newly drawn elements receive: colours, fill, stroke, opacity, text size, font and alignment,
// the arrowheads of new lines and arrows, and the width variation of freehand strokes. The drawing, text,
// freehand and paste paths read it through elementStyle and the field accessors; the style commands write
// it when nothing is selected. A persisted record is read over `standard` field by field.
#pragma once

#include "DrawEditor/Defaults/DrawingOptions.hpp"
#include "DrawEditor/Defaults/StyleColor.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawModel/Element/Records/Opacity.hpp"

#include <optional>

namespace vantiro {

struct DrawingDefaults {
    StyleColor strokeColor = StyleColor::rgb(0x1e, 0x1e, 0x1e);
    StyleColor textColor = StyleColor::rgb(0x1e, 0x1e, 0x1e);
    StyleColor backgroundColor = StyleColor::transparent();
    FillStyleOption fillStyle = FillStyleOption::solid;
    StrokeWidthOption strokeWidth = StrokeWidthOption::medium;
    StrokeStyleOption strokeStyle = StrokeStyleOption::solid;
    Opacity opacity = Opacity::defaults();
    TextSizeOption textSize = TextSizeOption::medium;
    TextFontOption textFont = TextFontOption::excalifont;
    TextAlignOption textAlign = TextAlignOption::left;
    ArrowheadPair lineArrowheads{ArrowheadOption::none, ArrowheadOption::none};
    ArrowheadPair arrowArrowheads{ArrowheadOption::none, ArrowheadOption::arrow};
    FreeDrawVariabilityOption freeDrawVariability = FreeDrawVariabilityOption::variable;

    // The factory defaults, built once.
    static const DrawingDefaults& standard();

    // Roughness 1, no roundness, the width in the scale's table; the stroke colour replaced when given.
    ElementStyle elementStyle(StrokeWidthScale scale,
                              std::optional<StyleColor> strokeColorOverride = {}) const;
    ElementStyle shapeStyle() const { return elementStyle(StrokeWidthScale::ordinary); }
    // New text is stroked in the text colour.
    ElementStyle textStyle() const { return elementStyle(StrokeWidthScale::ordinary, textColor); }
    ElementStyle freeDrawStyle() const { return elementStyle(StrokeWidthScale::freeDraw); }

    const ArrowheadPair& arrowheads(LinearToolKind kind) const;
    void setArrowheads(ArrowheadPair pair, LinearToolKind kind);

    // Field by field: colours as colours, options by case, opacities as numbers.
    bool operator==(const DrawingDefaults&) const = default;
    static bool fieldsEqual(const DrawingDefaults& a, const DrawingDefaults& b) { return a == b; }
};

} // namespace vantiro

template <> struct std::hash<vantiro::DrawingDefaults> {
    std::size_t operator()(const vantiro::DrawingDefaults& defaults) const;
};
