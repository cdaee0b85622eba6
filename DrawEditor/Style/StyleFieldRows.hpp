// The table of the fourteen style fields, one row per field: its command identifier and title, which
// elements of a selected target it writes and which tools' defaults it belongs to, the value its control
// shows, how that value is read from a written element (the stored key and the option it maps to), the
// drawing default it falls back to or shows, how a change of it is written into the drawing defaults, and
// how its inspector row is presented. The field names, the projection, the write targets, the planner's
// defaults and the inspector all read these rows; adding a field means adding a row.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaults.hpp"
#include "DrawEditor/Defaults/DrawingOptions.hpp"
#include "DrawEditor/Defaults/StyleColor.hpp"
#include "DrawEditor/Session/ToolID.hpp"
#include "DrawEditor/Style/StyleColorPalette.hpp"
#include "DrawEditor/Style/StyleCommandInvocation.hpp"
#include "DrawEditor/Style/StyleField.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Values/ColorString.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <variant>

namespace vantiro {

// The kinds of selected element a field writes for the element's own sake.
struct StyleElementKinds {
    bool shape = false; // rectangle, ellipse, diamond, triangle
    bool linear = false;
    bool freeDraw = false;
    bool text = false;

    static constexpr StyleElementKinds none() { return {}; }
    static constexpr StyleElementKinds all() { return {true, true, true, true}; }
};

// The text part of a target a field writes: a standalone text is its own text part, a label is bound in
// its container.
enum class StyleTextPart : std::uint8_t {
    none,
    // A label, after its container (which the field writes for its own sake).
    labelAfterElement,
    label,
    anyText,
    // A standalone text, or a label whose container is not an arrow.
    anyTextNotOnArrow,
    labelNotOnArrow,
};

// Which elements of one target a field writes.
struct StyleWriteRule {
    StyleElementKinds element;
    StyleTextPart text = StyleTextPart::none;
};

// The drawing tools whose defaults hold the field, as a set of tool bits.
class StyleToolSet {
public:
    constexpr StyleToolSet(std::initializer_list<ToolID> tools) {
        for (const ToolID tool : tools)
            bits_ |= bit(tool);
    }
    constexpr bool contains(ToolID tool) const { return (bits_ & bit(tool)) != 0; }

private:
    static constexpr std::uint16_t bit(ToolID tool) {
        return static_cast<std::uint16_t>(1U << static_cast<unsigned>(tool));
    }
    std::uint16_t bits_ = 0;
};

// Which drawing default a field shows: as the fallback of a stored value without an option, and as the
// value of a tool's defaults.
struct StyleShownDefault {
    // The stroke colour stands for the colour of text (only standalone texts, or the text tool).
    bool strokeColorIsText = false;
    // The arrowheads are the arrows' (an arrow is written, or the arrow tool), else the lines'.
    bool arrowheadsOfArrows = false;
};

// Where a change is written into the drawing defaults.
struct StyleDefaultsWrite {
    // The kinds of line whose arrowhead pair an arrowhead change sets.
    const std::set<LinearElementType>& linearTypes;
    // The stroke colour goes to the text colour.
    bool strokeColorIsText = false;
};

// How the inspector presents a field's row.
enum class StyleRowPresentation : std::uint8_t { colorRow, opacityRow, optionMenu };

// Stored values are compared, not options: "#FFAA00" and "#ffaa00" are one key, two different unreadable
// colour texts are two.
using StoredColorKey = std::variant<StyleColor, ColorString>;

// Widths that share an option are one key (free-draw 1 and rectangle 2 are both medium); others compare
// their raw numbers.
struct StoredStrokeWidthKey {
    std::optional<StrokeWidthOption> option;
    std::optional<Scalar> preserved;
    bool operator==(const StoredStrokeWidthKey&) const = default;
};

struct StoredVariabilityKey {
    FreeDrawVariability stored;
    bool operator==(const StoredVariabilityKey&) const = default;
};

// Absent means no arrowhead.
struct StoredArrowheadKey {
    std::optional<Arrowhead> stored;
    bool operator==(const StoredArrowheadKey&) const = default;
};

namespace StyleFieldReading {

inline StoredColorKey colorKey(const ColorString& stored) {
    if (const std::optional<StyleColor> color = StyleColor::fromStoredString(stored.rawValue))
        return *color;
    return stored;
}

inline std::optional<StyleColor> colorOption(const StoredColorKey& key) {
    if (const StyleColor* color = std::get_if<StyleColor>(&key))
        return *color;
    return std::nullopt;
}

inline StoredStrokeWidthKey strokeWidthKey(const Element& element) {
    const StrokeWidthScale scale =
        element.kind().asFreeDraw() != nullptr ? StrokeWidthScale::freeDraw : StrokeWidthScale::ordinary;
    const Scalar width = element.common().style.strokeWidth();
    if (const std::optional<StrokeWidthOption> option =
            DrawingOptions::strokeWidthOption(width.value(), scale))
        return {option, std::nullopt};
    return {std::nullopt, width};
}

// The text fields write texts only, the arrowhead fields lines and arrows only, the variability free
// draws only: the write rules guarantee these payloads.
inline const TextElement& textOf(const Element& element) {
    return *element.kind().asText();
}
inline const LinearElement& linearOf(const Element& element) {
    return *element.kind().asLinear();
}

} // namespace StyleFieldReading

namespace StyleFieldRowParts {

inline constexpr StyleElementKinds shapesAndFreeDraw{.shape = true, .freeDraw = true};
inline constexpr StyleElementKinds shapesLinesAndFreeDraw{.shape = true, .linear = true, .freeDraw = true};
inline constexpr StyleElementKinds shapesAndLines{.shape = true, .linear = true};
inline constexpr StyleElementKinds freeDrawOnly{.freeDraw = true};
inline constexpr StyleElementKinds linesOnly{.linear = true};

inline constexpr StyleToolSet everyDrawingTool{ToolID::rectangle, ToolID::diamond, ToolID::ellipse,
                                               ToolID::arrow,     ToolID::line,    ToolID::pencil,
                                               ToolID::triangle,  ToolID::text};
inline constexpr StyleToolSet fillingTools{ToolID::rectangle, ToolID::diamond, ToolID::ellipse,
                                           ToolID::pencil, ToolID::triangle};
inline constexpr StyleToolSet strokingTools{ToolID::rectangle, ToolID::diamond, ToolID::ellipse,
                                            ToolID::arrow,     ToolID::line,    ToolID::pencil,
                                            ToolID::triangle};
inline constexpr StyleToolSet outliningTools{ToolID::rectangle, ToolID::diamond, ToolID::ellipse,
                                             ToolID::arrow,     ToolID::line,    ToolID::triangle};
inline constexpr StyleToolSet noTool{};

// The parts shared by the option-menu rows.
template <class Option, class ChangeCase, class StoredKey> struct OptionRow {
    using Value = Option;
    using Change = ChangeCase;
    using Key = StoredKey;
    static constexpr StyleRowPresentation presentation = StyleRowPresentation::optionMenu;
    static StyleCommandInvocation invocation(Value value) { return Change{value}; }
};

template <class ChangeCase> struct ColorRow {
    using Value = StyleColor;
    using Change = ChangeCase;
    using Key = StoredColorKey;
    static constexpr StyleRowPresentation presentation = StyleRowPresentation::colorRow;
    static std::optional<Value> option(const Key& key) { return StyleFieldReading::colorOption(key); }
    static StyleCommandInvocation invocation(Value value) { return Change{value}; }
};

template <ArrowheadEnd End> struct ArrowheadRow {
    using Value = ArrowheadOption;
    using Change = StyleCommandInvocation::Arrowhead;
    using Key = StoredArrowheadKey;
    static constexpr StyleRowPresentation presentation = StyleRowPresentation::optionMenu;
    static constexpr auto& options = DrawingOptions::arrowheads;
    static constexpr StyleWriteRule writes{linesOnly};
    static constexpr StyleToolSet tools{ToolID::arrow, ToolID::line};
    static constexpr ArrowheadEnd end = End;

    static std::optional<Value> option(const Key& key) { return DrawingOptions::arrowheadOption(key.stored); }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault shown) {
        const ArrowheadPair& pair =
            shown.arrowheadsOfArrows ? defaults.arrowArrowheads : defaults.lineArrowheads;
        return End == ArrowheadEnd::start ? pair.start : pair.end;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change,
                              const StyleDefaultsWrite& write) {
        for (const LinearElementType type : write.linearTypes) {
            ArrowheadPair& pair =
                type == LinearElementType::arrow ? defaults.arrowArrowheads : defaults.lineArrowheads;
            (change.end == ArrowheadEnd::start ? pair.start : pair.end) = change.option;
        }
    }
    static StyleCommandInvocation invocation(Value value) { return Change{End, value}; }
};

} // namespace StyleFieldRowParts

template <StyleField Field> struct StyleFieldRow;

template <>
struct StyleFieldRow<StyleField::strokeColor>
    : StyleFieldRowParts::ColorRow<StyleCommandInvocation::StrokeColor> {
    static constexpr StyleField field = StyleField::strokeColor;
    static constexpr std::string_view commandID = "style.color.stroke";
    static constexpr std::string_view title = "Stroke Color";
    // A container with a label writes the container only; a standalone text's stroke colour is its
    // text colour.
    static constexpr StyleWriteRule writes{StyleElementKinds::all()};
    static constexpr StyleToolSet tools = StyleFieldRowParts::everyDrawingTool;
    static constexpr StyleColorRole colorRole = StyleColorRole::stroke;

    static Key key(const Element& element) {
        return StyleFieldReading::colorKey(element.common().style.strokeColor());
    }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault shown) {
        return shown.strokeColorIsText ? defaults.textColor : defaults.strokeColor;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change,
                              const StyleDefaultsWrite& write) {
        (write.strokeColorIsText ? defaults.textColor : defaults.strokeColor) = change.color;
    }
    static auto& state(auto& projection) { return projection.strokeColor; }
};

template <>
struct StyleFieldRow<StyleField::backgroundColor>
    : StyleFieldRowParts::ColorRow<StyleCommandInvocation::BackgroundColor> {
    static constexpr StyleField field = StyleField::backgroundColor;
    static constexpr std::string_view commandID = "style.color.background";
    static constexpr std::string_view title = "Background Color";
    static constexpr StyleWriteRule writes{StyleFieldRowParts::shapesAndFreeDraw};
    static constexpr StyleToolSet tools = StyleFieldRowParts::fillingTools;
    static constexpr StyleColorRole colorRole = StyleColorRole::fill;

    static Key key(const Element& element) {
        return StyleFieldReading::colorKey(element.common().style.backgroundColor());
    }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) {
        return defaults.backgroundColor;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.backgroundColor = change.color;
    }
    static auto& state(auto& projection) { return projection.backgroundColor; }
};

template <>
struct StyleFieldRow<StyleField::fillStyle>
    : StyleFieldRowParts::OptionRow<FillStyleOption, StyleCommandInvocation::FillStyle, FillStyle> {
    static constexpr StyleField field = StyleField::fillStyle;
    static constexpr std::string_view commandID = "style.fillStyle";
    static constexpr std::string_view title = "Fill Style";
    static constexpr StyleWriteRule writes{StyleFieldRowParts::shapesAndFreeDraw};
    static constexpr StyleToolSet tools = StyleFieldRowParts::fillingTools;
    static constexpr auto& options = DrawingOptions::fillStyles;

    static Key key(const Element& element) { return element.common().style.fillStyle(); }
    static std::optional<Value> option(const Key& key) { return DrawingOptions::fillStyleOption(key); }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) {
        return defaults.fillStyle;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.fillStyle = change.option;
    }
    static auto& state(auto& projection) { return projection.fillStyle; }
};

template <>
struct StyleFieldRow<StyleField::strokeWidth>
    : StyleFieldRowParts::OptionRow<StrokeWidthOption, StyleCommandInvocation::StrokeWidth,
                                    StoredStrokeWidthKey> {
    static constexpr StyleField field = StyleField::strokeWidth;
    static constexpr std::string_view commandID = "style.strokeWidth";
    static constexpr std::string_view title = "Stroke Width";
    static constexpr StyleWriteRule writes{StyleFieldRowParts::shapesLinesAndFreeDraw};
    static constexpr StyleToolSet tools = StyleFieldRowParts::strokingTools;
    static constexpr auto& options = DrawingOptions::strokeWidths;

    static Key key(const Element& element) { return StyleFieldReading::strokeWidthKey(element); }
    static std::optional<Value> option(const Key& key) { return key.option; }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) {
        return defaults.strokeWidth;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.strokeWidth = change.option;
    }
    static auto& state(auto& projection) { return projection.strokeWidth; }
};

template <>
struct StyleFieldRow<StyleField::strokeStyle>
    : StyleFieldRowParts::OptionRow<StrokeStyleOption, StyleCommandInvocation::StrokeStyle, StrokeStyle> {
    static constexpr StyleField field = StyleField::strokeStyle;
    static constexpr std::string_view commandID = "style.strokeStyle";
    static constexpr std::string_view title = "Stroke Style";
    static constexpr StyleWriteRule writes{StyleFieldRowParts::shapesAndLines};
    static constexpr StyleToolSet tools = StyleFieldRowParts::outliningTools;
    static constexpr auto& options = DrawingOptions::strokeStyles;

    static Key key(const Element& element) { return element.common().style.strokeStyle(); }
    static std::optional<Value> option(const Key& key) { return DrawingOptions::strokeStyleOption(key); }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) {
        return defaults.strokeStyle;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.strokeStyle = change.option;
    }
    static auto& state(auto& projection) { return projection.strokeStyle; }
};

template <> struct StyleFieldRow<StyleField::opacity> {
    static constexpr StyleField field = StyleField::opacity;
    static constexpr std::string_view commandID = "style.opacity";
    static constexpr std::string_view title = "Opacity";
    // A container with a label writes both, the container first; a standalone text writes itself once.
    static constexpr StyleWriteRule writes{StyleElementKinds::all(), StyleTextPart::labelAfterElement};
    static constexpr StyleToolSet tools = StyleFieldRowParts::everyDrawingTool;
    static constexpr StyleRowPresentation presentation = StyleRowPresentation::opacityRow;
    using Value = Opacity;
    using Change = StyleCommandInvocation::Opacity;
    using Key = Opacity;

    static Key key(const Element& element) { return element.common().style.opacity(); }
    static std::optional<Value> option(const Key& key) { return key; }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) { return defaults.opacity; }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.opacity = change.value;
    }
    static StyleCommandInvocation invocation(Value value) { return Change{value}; }
    static auto& state(auto& projection) { return projection.opacity; }
};

template <>
struct StyleFieldRow<StyleField::freeDrawVariability>
    : StyleFieldRowParts::OptionRow<FreeDrawVariabilityOption, StyleCommandInvocation::FreeDrawVariability,
                                    StoredVariabilityKey> {
    static constexpr StyleField field = StyleField::freeDrawVariability;
    static constexpr std::string_view commandID = "style.freeDraw.variability";
    static constexpr std::string_view title = "Width Variation";
    static constexpr StyleWriteRule writes{StyleFieldRowParts::freeDrawOnly};
    static constexpr StyleToolSet tools{ToolID::pencil};
    static constexpr auto& options = DrawingOptions::freeDrawVariabilities;

    static Key key(const Element& element) {
        return {element.kind().asFreeDraw()->strokeOptions().variability()};
    }
    static std::optional<Value> option(const Key& key) {
        return DrawingOptions::freeDrawVariabilityOption(key.stored);
    }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) {
        return defaults.freeDrawVariability;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.freeDrawVariability = change.option;
    }
    static auto& state(auto& projection) { return projection.freeDrawVariability; }
};

template <>
struct StyleFieldRow<StyleField::textColor>
    : StyleFieldRowParts::ColorRow<StyleCommandInvocation::TextColor> {
    static constexpr StyleField field = StyleField::textColor;
    static constexpr std::string_view commandID = "style.color.text";
    static constexpr std::string_view title = "Text Color";
    // Labels only: a standalone text's colour is its stroke colour.
    static constexpr StyleWriteRule writes{StyleElementKinds::none(), StyleTextPart::label};
    // The text tool's colour is set through the stroke colour.
    static constexpr StyleToolSet tools = StyleFieldRowParts::noTool;
    static constexpr StyleColorRole colorRole = StyleColorRole::text;

    // A label's text colour is its stroke colour.
    static Key key(const Element& element) {
        return StyleFieldReading::colorKey(element.common().style.strokeColor());
    }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) {
        return defaults.textColor;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.textColor = change.color;
    }
    static auto& state(auto& projection) { return projection.textColor; }
};

template <>
struct StyleFieldRow<StyleField::textSize>
    : StyleFieldRowParts::OptionRow<TextSizeOption, StyleCommandInvocation::TextSize, Scalar> {
    static constexpr StyleField field = StyleField::textSize;
    static constexpr std::string_view commandID = "style.text.size";
    static constexpr std::string_view title = "Text Size";
    static constexpr StyleWriteRule writes{StyleElementKinds::none(), StyleTextPart::anyText};
    static constexpr StyleToolSet tools{ToolID::text};
    static constexpr auto& options = DrawingOptions::textSizes;

    static Key key(const Element& element) { return StyleFieldReading::textOf(element).fontSize(); }
    static std::optional<Value> option(const Key& key) { return DrawingOptions::textSizeOption(key.value()); }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) {
        return defaults.textSize;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.textSize = change.option;
    }
    static auto& state(auto& projection) { return projection.textSize; }
};

template <>
struct StyleFieldRow<StyleField::textFont>
    : StyleFieldRowParts::OptionRow<TextFontOption, StyleCommandInvocation::TextFont, OpenInteger> {
    static constexpr StyleField field = StyleField::textFont;
    static constexpr std::string_view commandID = "style.text.font";
    static constexpr std::string_view title = "Font";
    static constexpr StyleWriteRule writes{StyleElementKinds::none(), StyleTextPart::anyText};
    static constexpr StyleToolSet tools{ToolID::text};
    static constexpr auto& options = DrawingOptions::textFonts;

    static Key key(const Element& element) { return StyleFieldReading::textOf(element).fontFamily(); }
    static std::optional<Value> option(const Key& key) {
        return DrawingOptions::textFontOption(key.rawValue);
    }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) {
        return defaults.textFont;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.textFont = change.option;
    }
    static auto& state(auto& projection) { return projection.textFont; }
};

template <>
struct StyleFieldRow<StyleField::textAlign>
    : StyleFieldRowParts::OptionRow<TextAlignOption, StyleCommandInvocation::TextAlign, TextAlign> {
    static constexpr StyleField field = StyleField::textAlign;
    static constexpr std::string_view commandID = "style.text.align";
    static constexpr std::string_view title = "Text Alignment";
    static constexpr StyleWriteRule writes{StyleElementKinds::none(), StyleTextPart::anyTextNotOnArrow};
    static constexpr StyleToolSet tools{ToolID::text};
    static constexpr auto& options = DrawingOptions::textAligns;

    static Key key(const Element& element) { return StyleFieldReading::textOf(element).textAlign(); }
    static std::optional<Value> option(const Key& key) { return DrawingOptions::textAlignOption(key); }
    static Value shownDefault(const DrawingDefaults& defaults, StyleShownDefault) {
        return defaults.textAlign;
    }
    static void writeDefaults(DrawingDefaults& defaults, const Change& change, const StyleDefaultsWrite&) {
        defaults.textAlign = change.option;
    }
    static auto& state(auto& projection) { return projection.textAlign; }
};

template <>
struct StyleFieldRow<StyleField::verticalAlign>
    : StyleFieldRowParts::OptionRow<VerticalAlignOption, StyleCommandInvocation::VerticalAlign,
                                    VerticalAlign> {
    static constexpr StyleField field = StyleField::verticalAlign;
    static constexpr std::string_view commandID = "style.vertical.align";
    static constexpr std::string_view title = "Vertical Alignment";
    // Written only on labels, so no tool's defaults hold it.
    static constexpr StyleWriteRule writes{StyleElementKinds::none(), StyleTextPart::labelNotOnArrow};
    static constexpr StyleToolSet tools = StyleFieldRowParts::noTool;
    static constexpr auto& options = DrawingOptions::verticalAligns;

    static Key key(const Element& element) { return StyleFieldReading::textOf(element).verticalAlign(); }
    static std::optional<Value> option(const Key& key) { return DrawingOptions::verticalAlignOption(key); }
    static Value shownDefault(const DrawingDefaults&, StyleShownDefault) {
        return VerticalAlignOption::middle;
    }
    // The defaults have no vertical alignment.
    static void writeDefaults(DrawingDefaults&, const Change&, const StyleDefaultsWrite&) {}
    static auto& state(auto& projection) { return projection.verticalAlign; }
};

template <>
struct StyleFieldRow<StyleField::startArrowhead> : StyleFieldRowParts::ArrowheadRow<ArrowheadEnd::start> {
    static constexpr StyleField field = StyleField::startArrowhead;
    static constexpr std::string_view commandID = "style.arrowhead.start";
    static constexpr std::string_view title = "Start Arrowhead";

    static Key key(const Element& element) { return {StyleFieldReading::linearOf(element).startArrowhead()}; }
    static auto& state(auto& projection) { return projection.startArrowhead; }
};

template <>
struct StyleFieldRow<StyleField::endArrowhead> : StyleFieldRowParts::ArrowheadRow<ArrowheadEnd::end> {
    static constexpr StyleField field = StyleField::endArrowhead;
    static constexpr std::string_view commandID = "style.arrowhead.end";
    static constexpr std::string_view title = "End Arrowhead";

    static Key key(const Element& element) { return {StyleFieldReading::linearOf(element).endArrowhead()}; }
    static auto& state(auto& projection) { return projection.endArrowhead; }
};

namespace StyleFieldRows {

namespace detail {
template <class Visit, std::size_t... Index>
constexpr void forEach(Visit& visit, std::index_sequence<Index...>) {
    (visit(StyleFieldRow<StyleFields::allCases[Index]>{}), ...);
}

template <class Visit, std::size_t... Index>
constexpr decltype(auto) visit(StyleField field, Visit& visit, std::index_sequence<Index...>) {
    using Result = decltype(visit(StyleFieldRow<StyleField::strokeColor>{}));
    using Entry = Result (*)(Visit&);
    constexpr std::array<Entry, sizeof...(Index)> entries{
        [](Visit& v) -> Result { return v(StyleFieldRow<StyleFields::allCases[Index]>{}); }...};
    return entries[static_cast<std::size_t>(field)](visit);
}
} // namespace detail

// Calls visit with each row, in the fields' order.
template <class Visit> constexpr void forEach(Visit&& visit) {
    detail::forEach(visit, std::make_index_sequence<StyleFields::allCases.size()>{});
}

// Calls visit with the row of the field; every call must answer the same type.
template <class Visit> constexpr decltype(auto) visit(StyleField field, Visit&& visit) {
    return detail::visit(field, visit, std::make_index_sequence<StyleFields::allCases.size()>{});
}

} // namespace StyleFieldRows

} // namespace vantiro
