// The style choices of the drawing defaults and the inspector, each a small option with a display title
// and a mapping to and from the value stored on elements. A stored value no option represents (an unknown
// text the model keeps, font family 4, a width outside the scale's table) maps back to no option; what to
// do then is the caller's rule. Options are listed in the order the inspector shows them.
#pragma once

#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/Ink/FreeDrawStrokeOptions.hpp"
#include "DrawModel/Values/Arrowhead.hpp"
#include "DrawModel/Values/FillStyle.hpp"
#include "DrawModel/Values/StrokeStyle.hpp"
#include "DrawModel/Values/TextAlign.hpp"
#include "DrawModel/Values/VerticalAlign.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantiro {

enum class FillStyleOption { hachure, crossHatch, solid, zigzag };
enum class StrokeWidthOption { thin, medium, bold };
// Which width table a stroke width option maps to: ordinary elements, or freehand strokes (half as wide).
enum class StrokeWidthScale { ordinary, freeDraw };
enum class StrokeStyleOption { solid, dashed, dotted };
enum class FreeDrawVariabilityOption { variable, constant };
enum class TextSizeOption { small, medium, large, extraLarge };
enum class TextFontOption {
    virgil,
    helvetica,
    cascadiaCode,
    excalifont,
    nunito,
    lilitaOne,
    comicShanns,
    liberationSans,
    assistant
};
enum class TextAlignOption { left, center, right };
// For the inspector only: the drawing defaults hold no vertical alignment.
enum class VerticalAlignOption { top, middle, bottom };
enum class ArrowheadOption {
    none,
    arrow,
    bar,
    dot,
    triangle,
    triangleOutline,
    circle,
    circleOutline,
    diamond,
    diamondOutline
};
enum class ArrowheadEnd { start, end };
// The two kinds of linear element a drawing tool makes.
enum class LinearToolKind { line, arrow };

struct ArrowheadPair {
    ArrowheadOption start = ArrowheadOption::none;
    ArrowheadOption end = ArrowheadOption::none;

    bool operator==(const ArrowheadPair&) const = default;
};

namespace DrawingOptions {

inline constexpr std::array<FillStyleOption, 4> fillStyles{
    FillStyleOption::hachure, FillStyleOption::crossHatch, FillStyleOption::solid, FillStyleOption::zigzag};
inline constexpr std::array<StrokeWidthOption, 3> strokeWidths{
    StrokeWidthOption::thin, StrokeWidthOption::medium, StrokeWidthOption::bold};
inline constexpr std::array<StrokeWidthScale, 2> strokeWidthScales{StrokeWidthScale::ordinary,
                                                                   StrokeWidthScale::freeDraw};
inline constexpr std::array<StrokeStyleOption, 3> strokeStyles{
    StrokeStyleOption::solid, StrokeStyleOption::dashed, StrokeStyleOption::dotted};
inline constexpr std::array<FreeDrawVariabilityOption, 2> freeDrawVariabilities{
    FreeDrawVariabilityOption::variable, FreeDrawVariabilityOption::constant};
inline constexpr std::array<TextSizeOption, 4> textSizes{TextSizeOption::small, TextSizeOption::medium,
                                                         TextSizeOption::large, TextSizeOption::extraLarge};
inline constexpr std::array<TextFontOption, 9> textFonts{
    TextFontOption::virgil,      TextFontOption::helvetica,      TextFontOption::cascadiaCode,
    TextFontOption::excalifont,  TextFontOption::nunito,         TextFontOption::lilitaOne,
    TextFontOption::comicShanns, TextFontOption::liberationSans, TextFontOption::assistant};
inline constexpr std::array<TextAlignOption, 3> textAligns{TextAlignOption::left, TextAlignOption::center,
                                                           TextAlignOption::right};
inline constexpr std::array<VerticalAlignOption, 3> verticalAligns{
    VerticalAlignOption::top, VerticalAlignOption::middle, VerticalAlignOption::bottom};
inline constexpr std::array<ArrowheadOption, 10> arrowheads{
    ArrowheadOption::none,          ArrowheadOption::arrow,         ArrowheadOption::bar,
    ArrowheadOption::dot,           ArrowheadOption::triangle,      ArrowheadOption::triangleOutline,
    ArrowheadOption::circle,        ArrowheadOption::circleOutline, ArrowheadOption::diamond,
    ArrowheadOption::diamondOutline};
inline constexpr std::array<ArrowheadEnd, 2> arrowheadEnds{ArrowheadEnd::start, ArrowheadEnd::end};

std::string_view title(FillStyleOption option);
std::string_view title(StrokeWidthOption option);
std::string_view title(StrokeStyleOption option);
std::string_view title(FreeDrawVariabilityOption option);
std::string_view title(TextSizeOption option);
std::string_view title(TextFontOption option);
std::string_view title(TextAlignOption option);
std::string_view title(VerticalAlignOption option);
std::string_view title(ArrowheadOption option);
std::string_view title(ArrowheadEnd end);

FillStyle fillStyle(FillStyleOption option);
std::optional<FillStyleOption> fillStyleOption(const FillStyle& stored);

Scalar strokeWidth(StrokeWidthOption option, StrokeWidthScale scale = StrokeWidthScale::ordinary);
// Exact equality with a width of the scale's table: 1.5 is no option.
std::optional<StrokeWidthOption> strokeWidthOption(double stored,
                                                   StrokeWidthScale scale = StrokeWidthScale::ordinary);

StrokeStyle strokeStyle(StrokeStyleOption option);
std::optional<StrokeStyleOption> strokeStyleOption(const StrokeStyle& stored);

FreeDrawVariability variability(FreeDrawVariabilityOption option);
std::optional<FreeDrawVariabilityOption> freeDrawVariabilityOption(const FreeDrawVariability& stored);

double fontSize(TextSizeOption option);
std::optional<TextSizeOption> textSizeOption(double fontSize);

std::int64_t fontFamily(TextFontOption option);
std::optional<TextFontOption> textFontOption(std::int64_t fontFamily);

TextAlign textAlign(TextAlignOption option);
std::optional<TextAlignOption> textAlignOption(const TextAlign& stored);

VerticalAlign verticalAlign(VerticalAlignOption option);
std::optional<VerticalAlignOption> verticalAlignOption(const VerticalAlign& stored);

// None is the absent arrowhead.
std::optional<Arrowhead> arrowhead(ArrowheadOption option);
// An absent arrowhead is none; one stored as unknown text is no option.
std::optional<ArrowheadOption> arrowheadOption(const std::optional<Arrowhead>& stored);

} // namespace DrawingOptions

} // namespace vantiro

template <> struct std::hash<vantiro::ArrowheadPair> {
    std::size_t operator()(const vantiro::ArrowheadPair& pair) const {
        return static_cast<std::size_t>(pair.start) * 16 + static_cast<std::size_t>(pair.end);
    }
};
