/*
 * Converts each style option to its display title and to the value stored on elements, and back.
 * Going out, the option's enum position indexes a parallel table or serves as the stored kind's
 * number; coming back, optionOfKind reuses that position or a search finds an equal number in a
 * table. All of this hangs on order: the enums, the header's option arrays, the tables here and
 * the stored kinds must agree, and the static_asserts pin part of that at build time.
 */
#include "DrawEditor/Defaults/DrawingOptions.hpp"

#include "Platform/Expected.hpp"

#include <cstddef>

namespace vantiro {

namespace DrawingOptions {

namespace {
// Position of an enumerator, counted from 0 because the option enums give no explicit values. The
// array lookups below do not check it, so a new option needs its entry in each table its type
// indexes.
template <class Option> constexpr std::size_t caseNumber(Option option) {
    return static_cast<std::size_t>(option);
}

// The option whose stored value's known case has the same position, for vocabularies that list the
// options' cases in the same order; none for the open case.
template <class Option, std::size_t count, class Kind>
std::optional<Option> optionOfKind(const std::array<Option, count>& options, Kind kind) {
    const std::size_t position = static_cast<std::size_t>(kind);
    // The open case is turned away by name, wherever it is numbered; the bound check then keeps a
    // kind past the listed options from reading outside the array.
    if (kind == Kind::other || position >= options.size())
        return std::nullopt;
    return options[position];
}

constexpr std::array<std::string_view, 4> fillStyleTitles{"Hachure", "Cross-hatch", "Solid", "Zigzag"};
constexpr std::array<std::string_view, 3> strokeWidthTitles{"Thin", "Medium", "Bold"};
constexpr std::array<double, 3> ordinaryStrokeWidths{1.0, 2.0, 4.0};
constexpr std::array<double, 3> freeDrawStrokeWidths{0.5, 1.0, 2.0};
constexpr std::array<std::string_view, 3> strokeStyleTitles{"Solid", "Dashed", "Dotted"};
constexpr std::array<std::string_view, 2> variabilityTitles{"Variable", "Constant"};
constexpr std::array<std::string_view, 4> textSizeTitles{"S", "M", "L", "XL"};
constexpr std::array<double, 4> textSizeFontSizes{16.0, 20.0, 28.0, 36.0};
constexpr std::array<std::string_view, 9> textFontTitles{"Virgil",       "Helvetica",       "Cascadia Code",
                                                         "Excalifont",   "Nunito",          "Lilita One",
                                                         "Comic Shanns", "Liberation Sans", "Assistant"};
// Parallel to TextFontOption. The numbers skip 4, so from excalifont on (position 3, family 5)
// they run two ahead of the position instead of one.
constexpr std::array<std::int64_t, 9> textFontFamilies{1, 2, 3, 5, 6, 7, 8, 9, 10};
constexpr std::array<std::string_view, 3> textAlignTitles{"Left", "Center", "Right"};
constexpr std::array<std::string_view, 3> verticalAlignTitles{"Top", "Middle", "Bottom"};
constexpr std::array<std::string_view, 10> arrowheadTitles{
    "None",    "Arrow",          "Bar", "Dot", "Triangle", "Triangle Outline", "Circle", "Circle Outline",
    "Diamond", "Diamond Outline"};
constexpr std::array<std::string_view, 2> arrowheadEndTitles{"Start", "End"};

const std::array<double, 3>& widthTable(StrokeWidthScale scale) {
    return scale == StrokeWidthScale::freeDraw ? freeDrawStrokeWidths : ordinaryStrokeWidths;
}
} // namespace

std::string_view title(FillStyleOption option) {
    return fillStyleTitles[caseNumber(option)];
}
std::string_view title(StrokeWidthOption option) {
    return strokeWidthTitles[caseNumber(option)];
}
std::string_view title(StrokeStyleOption option) {
    return strokeStyleTitles[caseNumber(option)];
}
std::string_view title(FreeDrawVariabilityOption option) {
    return variabilityTitles[caseNumber(option)];
}
std::string_view title(TextSizeOption option) {
    return textSizeTitles[caseNumber(option)];
}
std::string_view title(TextFontOption option) {
    return textFontTitles[caseNumber(option)];
}
std::string_view title(TextAlignOption option) {
    return textAlignTitles[caseNumber(option)];
}
std::string_view title(VerticalAlignOption option) {
    return verticalAlignTitles[caseNumber(option)];
}
std::string_view title(ArrowheadOption option) {
    return arrowheadTitles[caseNumber(option)];
}
std::string_view title(ArrowheadEnd end) {
    return arrowheadEndTitles[caseNumber(end)];
}

// The stored vocabularies list their known cases in the options' order.
static_assert(static_cast<std::size_t>(FillStyle::Kind::crossHatch) ==
                  caseNumber(FillStyleOption::crossHatch) &&
              static_cast<std::size_t>(FillStyle::Kind::zigzag) == caseNumber(FillStyleOption::zigzag));
// Checking the last option catches a case inserted ahead of it in only one of the two enums, since
// that shifts its number.
static_assert(static_cast<std::size_t>(StrokeStyle::Kind::dotted) == caseNumber(StrokeStyleOption::dotted));
static_assert(static_cast<std::size_t>(TextAlign::Kind::right) == caseNumber(TextAlignOption::right));
static_assert(static_cast<std::size_t>(VerticalAlign::Kind::bottom) ==
              caseNumber(VerticalAlignOption::bottom));
static_assert(static_cast<std::size_t>(FreeDrawVariability::Kind::constant) ==
              caseNumber(FreeDrawVariabilityOption::constant));
// Arrowheads are offset by one because none has no stored kind: arrow is option 1 and kind 0,
// diamondOutline is option 9 and kind 8.
static_assert(static_cast<std::size_t>(Arrowhead::Kind::arrow) + 1 == caseNumber(ArrowheadOption::arrow) &&
              static_cast<std::size_t>(Arrowhead::Kind::diamondOutline) + 1 ==
                  caseNumber(ArrowheadOption::diamondOutline));

// The cast relies on the stored kinds sharing the options' numbering, as asserted above:
// crossHatch is 1 on both sides.
FillStyle fillStyle(FillStyleOption option) {
    return FillStyle(static_cast<FillStyle::Kind>(caseNumber(option)));
}
std::optional<FillStyleOption> fillStyleOption(const FillStyle& stored) {
    return optionOfKind(fillStyles, stored.kind());
}

Scalar strokeWidth(StrokeWidthOption option, StrokeWidthScale scale) {
    // Scalar::make is given one of the table's constants, not document input, so its result is
    // unwrapped here and callers get a plain Scalar.
    return VANTIRO_MUST(Scalar::make(widthTable(scale)[caseNumber(option)]));
}
// The scale must be the one the element is drawn with: 2.0 is medium in the ordinary table but
// bold in the freehand one, where 4.0 is no option.
std::optional<StrokeWidthOption> strokeWidthOption(double stored, StrokeWidthScale scale) {
    const std::array<double, 3>& table = widthTable(scale);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == stored)
            return strokeWidths[i];
    return std::nullopt;
}

StrokeStyle strokeStyle(StrokeStyleOption option) {
    return StrokeStyle(static_cast<StrokeStyle::Kind>(caseNumber(option)));
}
std::optional<StrokeStyleOption> strokeStyleOption(const StrokeStyle& stored) {
    return optionOfKind(strokeStyles, stored.kind());
}

FreeDrawVariability variability(FreeDrawVariabilityOption option) {
    return option == FreeDrawVariabilityOption::variable ? FreeDrawVariability::variable()
                                                         : FreeDrawVariability::constant();
}
std::optional<FreeDrawVariabilityOption> freeDrawVariabilityOption(const FreeDrawVariability& stored) {
    return optionOfKind(freeDrawVariabilities, stored.kind());
}

double fontSize(TextSizeOption option) {
    return textSizeFontSizes[caseNumber(option)];
}
// The comparison is exact, so a size between the table's steps, such as 24, gives no option.
std::optional<TextSizeOption> textSizeOption(double fontSize) {
    for (std::size_t i = 0; i < textSizeFontSizes.size(); ++i)
        if (textSizeFontSizes[i] == fontSize)
            return textSizes[i];
    return std::nullopt;
}

std::int64_t fontFamily(TextFontOption option) {
    return textFontFamilies[caseNumber(option)];
}
// Searched by value because the family numbers have a gap; the index found then picks from
// textFonts, which must stay parallel to textFontFamilies. Family 5 is found at index 3 and gives
// excalifont, 4 is not found.
std::optional<TextFontOption> textFontOption(std::int64_t fontFamily) {
    for (std::size_t i = 0; i < textFontFamilies.size(); ++i)
        if (textFontFamilies[i] == fontFamily)
            return textFonts[i];
    return std::nullopt;
}

TextAlign textAlign(TextAlignOption option) {
    return TextAlign(static_cast<TextAlign::Kind>(caseNumber(option)));
}
std::optional<TextAlignOption> textAlignOption(const TextAlign& stored) {
    return optionOfKind(textAligns, stored.kind());
}

VerticalAlign verticalAlign(VerticalAlignOption option) {
    return VerticalAlign(static_cast<VerticalAlign::Kind>(caseNumber(option)));
}
std::optional<VerticalAlignOption> verticalAlignOption(const VerticalAlign& stored) {
    return optionOfKind(verticalAligns, stored.kind());
}

// The arrowhead vocabulary lists the options after none, in the same order.
std::optional<Arrowhead> arrowhead(ArrowheadOption option) {
    // None has to leave before the subtraction below, since 0 - 1 would wrap around in the
    // unsigned position.
    if (option == ArrowheadOption::none)
        return std::nullopt;
    return Arrowhead(static_cast<Arrowhead::Kind>(caseNumber(option) - 1));
}
std::optional<ArrowheadOption> arrowheadOption(const std::optional<Arrowhead>& stored) {
    if (!stored)
        return ArrowheadOption::none;
    // The open case has no entry in arrowheads, so it must not reach the index below.
    if (stored->kind() == Arrowhead::Kind::other)
        return std::nullopt;
    return arrowheads[static_cast<std::size_t>(stored->kind()) + 1];
}

} // namespace DrawingOptions

} // namespace vantiro
