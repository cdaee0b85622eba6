#include "DrawEditor/Style/StyleInspectorProjection.hpp"

#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "DrawModel/Values/ColorString.hpp"

#include <cmath>
#include <string>

namespace vantiro {

namespace {

// Stored values are compared, not options: "#FFAA00" and "#ffaa00" are one key, two different unreadable
// colour texts are two.
using StoredColorKey = std::variant<StyleColor, ColorString>;

StoredColorKey colorKey(const ColorString& stored) {
    if (const std::optional<StyleColor> color = StyleColor::fromStoredString(stored.rawValue))
        return *color;
    return stored;
}

std::optional<StyleColor> colorOption(const StoredColorKey& key) {
    if (const StyleColor* color = std::get_if<StyleColor>(&key))
        return *color;
    return std::nullopt;
}

// Widths that share an option are one key (free-draw 1 and rectangle 2 are both medium); others compare
// their raw numbers.
struct StoredStrokeWidthKey {
    std::optional<StrokeWidthOption> option;
    std::optional<Scalar> preserved;
    bool operator==(const StoredStrokeWidthKey&) const = default;
};

StoredStrokeWidthKey strokeWidthKey(const Element& element) {
    const StrokeWidthScale scale =
        element.kind().asFreeDraw() != nullptr ? StrokeWidthScale::freeDraw : StrokeWidthScale::ordinary;
    const Scalar width = element.common().style.strokeWidth();
    if (const std::optional<StrokeWidthOption> option =
            DrawingOptions::strokeWidthOption(width.value(), scale))
        return {option, std::nullopt};
    return {std::nullopt, width};
}

// The walk over one field's written elements: the first key, then mixed at the first key that differs.
template <class Key> struct KeyFold {
    std::optional<Key> first;
    bool mixed = false;

    void add(const Key& key) {
        if (mixed)
            return;
        if (!first)
            first.emplace(key);
        else if (!(*first == key))
            mixed = true;
    }
};

template <class Value, class Key, class KeyOf, class OptionOf>
StyleFieldState<Value> foldField(const std::vector<StyleTarget>& targets, StyleField field, KeyOf&& keyOf,
                                 OptionOf&& optionOf, const Value& fallback) {
    KeyFold<Key> fold;
    for (const StyleTarget& target : targets) {
        target.forEachWriteTarget(field,
                                  [&](const Element& written, const Element*) { fold.add(keyOf(written)); });
        if (fold.mixed)
            return StyleFieldState<Value>::mixed();
    }
    if (!fold.first)
        return StyleFieldState<Value>::notApplicable();
    if (const std::optional<Value> option = optionOf(*fold.first))
        return StyleFieldState<Value>::uniform(*option, false);
    return StyleFieldState<Value>::uniform(fallback, true);
}

const TextElement& textOf(const Element& element) {
    // The text fields' write targets are texts only.
    return *element.kind().asText();
}

const LinearElement& linearOf(const Element& element) {
    return *element.kind().asLinear();
}

template <class Value> StyleFieldState<Value> uniformWhen(bool applies, const Value& value) {
    return applies ? StyleFieldState<Value>::uniform(value, false) : StyleFieldState<Value>::notApplicable();
}

} // namespace

StyleInspectorProjection StyleInspectorProjection::ofTargets(const std::vector<StyleTarget>& targets,
                                                             const DrawingDefaults& defaults) {
    StyleInspectorProjection projection;
    projection.source = StyleInspectorSource::selection(static_cast<int>(targets.size()));
    if (targets.empty()) {
        projection.strokeColor = StyleFieldState<StyleColor>::unavailable();
        projection.backgroundColor = StyleFieldState<StyleColor>::unavailable();
        projection.fillStyle = StyleFieldState<FillStyleOption>::unavailable();
        projection.strokeWidth = StyleFieldState<StrokeWidthOption>::unavailable();
        projection.strokeStyle = StyleFieldState<StrokeStyleOption>::unavailable();
        projection.opacity = StyleFieldState<Opacity>::unavailable();
        projection.freeDrawVariability = StyleFieldState<FreeDrawVariabilityOption>::unavailable();
        projection.textColor = StyleFieldState<StyleColor>::unavailable();
        projection.textSize = StyleFieldState<TextSizeOption>::unavailable();
        projection.textFont = StyleFieldState<TextFontOption>::unavailable();
        projection.textAlign = StyleFieldState<TextAlignOption>::unavailable();
        projection.verticalAlign = StyleFieldState<VerticalAlignOption>::unavailable();
        projection.startArrowhead = StyleFieldState<ArrowheadOption>::unavailable();
        projection.endArrowhead = StyleFieldState<ArrowheadOption>::unavailable();
        return projection;
    }
    projection.strokeColorRepresentsText = StyleTarget::allStandaloneTexts(targets);

    const auto strokeColorOf = [](const Element& e) { return colorKey(e.common().style.strokeColor()); };
    projection.strokeColor = foldField<StyleColor, StoredColorKey>(
        targets, StyleField::strokeColor, strokeColorOf, colorOption,
        projection.strokeColorRepresentsText ? defaults.textColor : defaults.strokeColor);
    projection.backgroundColor = foldField<StyleColor, StoredColorKey>(
        targets, StyleField::backgroundColor,
        [](const Element& e) { return colorKey(e.common().style.backgroundColor()); }, colorOption,
        defaults.backgroundColor);
    projection.fillStyle = foldField<FillStyleOption, FillStyle>(
        targets, StyleField::backgroundColor, [](const Element& e) { return e.common().style.fillStyle(); },
        DrawingOptions::fillStyleOption, defaults.fillStyle);
    projection.strokeWidth = foldField<StrokeWidthOption, StoredStrokeWidthKey>(
        targets, StyleField::strokeWidth, strokeWidthKey,
        [](const StoredStrokeWidthKey& key) { return key.option; }, defaults.strokeWidth);
    projection.strokeStyle = foldField<StrokeStyleOption, StrokeStyle>(
        targets, StyleField::strokeStyle, [](const Element& e) { return e.common().style.strokeStyle(); },
        DrawingOptions::strokeStyleOption, defaults.strokeStyle);
    projection.opacity = foldField<Opacity, Opacity>(
        targets, StyleField::opacity, [](const Element& e) { return e.common().style.opacity(); },
        [](const Opacity& opacity) { return std::optional<Opacity>(opacity); }, defaults.opacity);
    projection.freeDrawVariability = foldField<FreeDrawVariabilityOption, FreeDrawVariability>(
        targets, StyleField::freeDrawVariability,
        [](const Element& e) { return e.kind().asFreeDraw()->strokeOptions().variability(); },
        DrawingOptions::freeDrawVariabilityOption, defaults.freeDrawVariability);
    projection.textColor = foldField<StyleColor, StoredColorKey>(
        targets, StyleField::textColor, strokeColorOf, colorOption, defaults.textColor);
    projection.textSize = foldField<TextSizeOption, Scalar>(
        targets, StyleField::textSize, [](const Element& e) { return textOf(e).fontSize(); },
        [](const Scalar& size) { return DrawingOptions::textSizeOption(size.value()); }, defaults.textSize);
    projection.textFont = foldField<TextFontOption, OpenInteger>(
        targets, StyleField::textSize, [](const Element& e) { return textOf(e).fontFamily(); },
        [](const OpenInteger& family) { return DrawingOptions::textFontOption(family.rawValue); },
        defaults.textFont);
    projection.textAlign = foldField<TextAlignOption, TextAlign>(
        targets, StyleField::textAlign, [](const Element& e) { return textOf(e).textAlign(); },
        DrawingOptions::textAlignOption, defaults.textAlign);
    projection.verticalAlign = foldField<VerticalAlignOption, VerticalAlign>(
        targets, StyleField::verticalAlign, [](const Element& e) { return textOf(e).verticalAlign(); },
        DrawingOptions::verticalAlignOption, VerticalAlignOption::middle);

    // An arrowhead that has no option shows the arrows' default when any arrow is among the written
    // elements, else the lines'.
    bool anyArrow = false;
    for (const StyleTarget& target : targets)
        target.forEachWriteTarget(StyleField::startArrowhead, [&anyArrow](const Element& e, const Element*) {
            anyArrow = anyArrow || linearOf(e).type() == LinearElementType::arrow;
        });
    const ArrowheadPair& fallbackPair = anyArrow ? defaults.arrowArrowheads : defaults.lineArrowheads;
    using StoredArrowheadKey = std::optional<Arrowhead>;
    projection.startArrowhead = foldField<ArrowheadOption, StoredArrowheadKey>(
        targets, StyleField::startArrowhead, [](const Element& e) { return linearOf(e).startArrowhead(); },
        DrawingOptions::arrowheadOption, fallbackPair.start);
    projection.endArrowhead = foldField<ArrowheadOption, StoredArrowheadKey>(
        targets, StyleField::startArrowhead, [](const Element& e) { return linearOf(e).endArrowhead(); },
        DrawingOptions::arrowheadOption, fallbackPair.end);

    // A container and its label both count.
    double sum = 0;
    std::size_t count = 0;
    for (const StyleTarget& target : targets)
        target.forEachWriteTarget(StyleField::opacity, [&](const Element& e, const Element*) {
            sum += e.common().style.opacity().value().value();
            ++count;
        });
    if (count > 0) {
        const double mean = sum / static_cast<double>(count);
        if (std::isfinite(mean))
            if (const std::optional<Scalar> value = Scalar::make(mean))
                projection.opacitySeed = Opacity::make(*value);
    }
    return projection;
}

StyleInspectorProjection StyleInspectorProjection::ofDefaults(const DrawingDefaults& defaults, ToolID tool) {
    if (!ToolIDs::isDrawingTool(tool))
        return empty();
    StyleInspectorProjection projection;
    projection.source = StyleInspectorSource::defaults(tool);
    const bool text = tool == ToolID::text;
    const bool fills = tool == ToolID::rectangle || tool == ToolID::diamond || tool == ToolID::ellipse ||
                       tool == ToolID::triangle || tool == ToolID::pencil;
    projection.strokeColor = uniformWhen(true, text ? defaults.textColor : defaults.strokeColor);
    projection.backgroundColor = uniformWhen(fills, defaults.backgroundColor);
    projection.fillStyle = uniformWhen(fills, defaults.fillStyle);
    projection.strokeWidth =
        uniformWhen(StyleFields::applies(StyleField::strokeWidth, tool), defaults.strokeWidth);
    projection.strokeStyle =
        uniformWhen(StyleFields::applies(StyleField::strokeStyle, tool), defaults.strokeStyle);
    projection.opacity = uniformWhen(true, defaults.opacity);
    projection.opacitySeed = defaults.opacity;
    projection.freeDrawVariability = uniformWhen(StyleFields::applies(StyleField::freeDrawVariability, tool),
                                                 defaults.freeDrawVariability);
    projection.textSize = uniformWhen(text, defaults.textSize);
    projection.textFont = uniformWhen(text, defaults.textFont);
    projection.textAlign = uniformWhen(text, defaults.textAlign);
    if (tool == ToolID::arrow || tool == ToolID::line) {
        const ArrowheadPair& pair =
            tool == ToolID::arrow ? defaults.arrowArrowheads : defaults.lineArrowheads;
        projection.startArrowhead = uniformWhen(true, pair.start);
        projection.endArrowhead = uniformWhen(true, pair.end);
    }
    projection.strokeColorRepresentsText = text;
    return projection;
}

StyleInspectorProjection StyleInspectorProjection::make(const SceneSnapshot& snapshot,
                                                        const std::unordered_set<ElementID>& selectedIDs,
                                                        ToolID activeTool, const DrawingDefaults& defaults) {
    if (!selectedIDs.empty())
        return ofTargets(StyleTarget::collect(snapshot, selectedIDs), defaults);
    return ofDefaults(defaults, activeTool);
}

namespace {
struct FieldStatus {
    bool editable;
    bool applicable;
};

template <class Value> FieldStatus statusOf(const StyleFieldState<Value>& state) {
    return {state.isEditable(), !state.isNotApplicable()};
}

FieldStatus fieldStatus(const StyleInspectorProjection& p, StyleField field) {
    switch (field) {
    case StyleField::strokeColor:
        return statusOf(p.strokeColor);
    case StyleField::backgroundColor:
        return statusOf(p.backgroundColor);
    case StyleField::fillStyle:
        return statusOf(p.fillStyle);
    case StyleField::strokeWidth:
        return statusOf(p.strokeWidth);
    case StyleField::strokeStyle:
        return statusOf(p.strokeStyle);
    case StyleField::opacity:
        return statusOf(p.opacity);
    case StyleField::freeDrawVariability:
        return statusOf(p.freeDrawVariability);
    case StyleField::textColor:
        return statusOf(p.textColor);
    case StyleField::textSize:
        return statusOf(p.textSize);
    case StyleField::textFont:
        return statusOf(p.textFont);
    case StyleField::textAlign:
        return statusOf(p.textAlign);
    case StyleField::verticalAlign:
        return statusOf(p.verticalAlign);
    case StyleField::startArrowhead:
        return statusOf(p.startArrowhead);
    case StyleField::endArrowhead:
        return statusOf(p.endArrowhead);
    }
    return {false, false};
}

bool anyEditable(const StyleInspectorProjection& p, std::initializer_list<StyleField> fields) {
    for (const StyleField field : fields)
        if (p.isEditable(field))
            return true;
    return false;
}
} // namespace

bool StyleInspectorProjection::isEditable(StyleField field) const {
    return fieldStatus(*this, field).editable;
}

bool StyleInspectorProjection::isApplicable(StyleField field) const {
    return fieldStatus(*this, field).applicable;
}

bool StyleInspectorProjection::hasNoEditableFields() const {
    if (!source.isSelection())
        return false;
    for (const StyleField field : StyleFields::allCases)
        if (isEditable(field))
            return false;
    return true;
}

bool StyleInspectorProjection::hasAppearanceFields() const {
    return anyEditable(*this, {StyleField::strokeColor, StyleField::backgroundColor, StyleField::fillStyle,
                               StyleField::opacity});
}

bool StyleInspectorProjection::hasStrokeFields() const {
    return anyEditable(*this,
                       {StyleField::strokeWidth, StyleField::strokeStyle, StyleField::freeDrawVariability});
}

bool StyleInspectorProjection::hasTextFields() const {
    return anyEditable(*this, {StyleField::textColor, StyleField::textSize, StyleField::textFont,
                               StyleField::textAlign, StyleField::verticalAlign});
}

bool StyleInspectorProjection::hasArrowheadFields() const {
    return anyEditable(*this, {StyleField::startArrowhead, StyleField::endArrowhead});
}

} // namespace vantiro
