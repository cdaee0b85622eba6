// One requested style change: a field with its new value, as the inspector sends it to the style command
// actions and the planner turns it into rewritten elements and drawing defaults. The arrowhead change
// names the end it addresses, which decides its field.
#pragma once

#include "DrawEditor/Defaults/DrawingOptions.hpp"
#include "DrawEditor/Defaults/StyleColor.hpp"
#include "DrawEditor/Style/StyleField.hpp"
#include "DrawModel/Element/Records/Opacity.hpp"

#include <functional>
#include <string>
#include <type_traits>
#include <variant>

namespace vantiro {

class StyleCommandInvocation {
public:
    struct StrokeColor {
        StyleColor color;
        bool operator==(const StrokeColor&) const = default;
    };
    struct BackgroundColor {
        StyleColor color;
        bool operator==(const BackgroundColor&) const = default;
    };
    struct FillStyle {
        FillStyleOption option;
        bool operator==(const FillStyle&) const = default;
    };
    struct StrokeWidth {
        StrokeWidthOption option;
        bool operator==(const StrokeWidth&) const = default;
    };
    struct StrokeStyle {
        StrokeStyleOption option;
        bool operator==(const StrokeStyle&) const = default;
    };
    struct Opacity {
        vantiro::Opacity value;
        bool operator==(const Opacity&) const = default;
    };
    struct FreeDrawVariability {
        FreeDrawVariabilityOption option;
        bool operator==(const FreeDrawVariability&) const = default;
    };
    struct TextColor {
        StyleColor color;
        bool operator==(const TextColor&) const = default;
    };
    struct TextSize {
        TextSizeOption option;
        bool operator==(const TextSize&) const = default;
    };
    struct TextFont {
        TextFontOption option;
        bool operator==(const TextFont&) const = default;
    };
    struct TextAlign {
        TextAlignOption option;
        bool operator==(const TextAlign&) const = default;
    };
    struct VerticalAlign {
        VerticalAlignOption option;
        bool operator==(const VerticalAlign&) const = default;
    };
    struct Arrowhead {
        ArrowheadEnd end;
        ArrowheadOption option;
        bool operator==(const Arrowhead&) const = default;
    };

    // In the order of the fields, the arrowhead change last.
    using Value =
        std::variant<StrokeColor, BackgroundColor, FillStyle, StrokeWidth, StrokeStyle, Opacity,
                     FreeDrawVariability, TextColor, TextSize, TextFont, TextAlign, VerticalAlign, Arrowhead>;

    // From one of the cases.
    template <class Case>
    requires std::is_constructible_v<Value, Case> StyleCommandInvocation(Case value)
        : value_(std::move(value)) {}

    static StyleCommandInvocation strokeColor(StyleColor color) { return StrokeColor{color}; }
    static StyleCommandInvocation backgroundColor(StyleColor color) { return BackgroundColor{color}; }
    static StyleCommandInvocation fillStyle(FillStyleOption option) { return FillStyle{option}; }
    static StyleCommandInvocation strokeWidth(StrokeWidthOption option) { return StrokeWidth{option}; }
    static StyleCommandInvocation strokeStyle(StrokeStyleOption option) { return StrokeStyle{option}; }
    static StyleCommandInvocation opacity(vantiro::Opacity value) { return Opacity{value}; }
    static StyleCommandInvocation freeDrawVariability(FreeDrawVariabilityOption option) {
        return FreeDrawVariability{option};
    }
    static StyleCommandInvocation textColor(StyleColor color) { return TextColor{color}; }
    static StyleCommandInvocation textSize(TextSizeOption option) { return TextSize{option}; }
    static StyleCommandInvocation textFont(TextFontOption option) { return TextFont{option}; }
    static StyleCommandInvocation textAlign(TextAlignOption option) { return TextAlign{option}; }
    static StyleCommandInvocation verticalAlign(VerticalAlignOption option) { return VerticalAlign{option}; }
    static StyleCommandInvocation arrowhead(ArrowheadEnd end, ArrowheadOption option) {
        return Arrowhead{end, option};
    }

    const Value& value() const { return value_; }
    template <class Case> const Case* getIf() const { return std::get_if<Case>(&value_); }

    StyleField field() const;
    StyleCommandID commandID() const { return StyleFields::commandID(field()); }
    // The field's title: the undo name of the change.
    std::string label() const { return std::string(StyleFields::title(field())); }

    bool operator==(const StyleCommandInvocation&) const = default;

private:
    Value value_;
};

} // namespace vantiro

// By case and payload, consistent with equality.
template <> struct std::hash<vantiro::StyleCommandInvocation> {
    std::size_t operator()(const vantiro::StyleCommandInvocation& invocation) const {
        const std::size_t payload = std::visit(
            [](const auto& change) -> std::size_t {
                if constexpr (requires { change.color; })
                    return std::hash<vantiro::StyleColor>{}(change.color);
                else if constexpr (requires { change.value; })
                    return std::hash<vantiro::Opacity>{}(change.value);
                else if constexpr (requires { change.end; })
                    return static_cast<std::size_t>(change.end) * 16 +
                           static_cast<std::size_t>(change.option);
                else
                    return static_cast<std::size_t>(change.option);
            },
            invocation.value());
        return payload * 31 + invocation.value().index();
    }
};
