/*
 * Turns stored styles into one display state per inspector field. make chooses the source: a
 * non-empty selection is collected into targets for ofTargets, anything else goes to ofDefaults
 * with the active tool. Both run over the rows of StyleFieldRows, where the row type supplies the
 * key, the options, the default and the slot in the projection, so the loops name no field. The
 * section queries at the end read those finished states through isEditable and never go back to
 * the scene.
 */
#include "DrawEditor/Style/StyleInspectorProjection.hpp"

#include "DrawEditor/Style/StyleFieldRows.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"

#include <cmath>
#include <string>
#include <type_traits>

namespace vantiro {

namespace {

// A uniform state's value is the stored one, or the default shown for a stored value without an option.
constexpr bool shownAsStored = false;
constexpr bool shownAsFallback = true;

// The walk over one field's written elements: the first key, then mixed at the first key that differs.
template <class Key> struct KeyFold {
    // Still empty after the walk means that nothing writes the field, which foldField reports as
    // not applicable.
    std::optional<Key> first;
    bool mixed = false;

    // Comparing with the first key is enough to detect a difference: keys 2, 2, 4 leave first at 2
    // and set mixed at the third, and later keys are ignored.
    void add(const Key& key) {
        if (mixed)
            return;
        if (!first)
            first.emplace(key);
        else if (!(*first == key))
            mixed = true;
    }
};

// One row's state: the keys its own written elements hold, folded; a key without an option shows the
// row's default.
template <class Row>
StyleFieldState<typename Row::Value> foldField(const std::vector<StyleTarget>& targets,
                                               const DrawingDefaults& defaults,
                                               bool strokeColorRepresentsText) {
    using State = StyleFieldState<typename Row::Value>;
    // Stored keys are folded, not options. Two different keys that both lack an option therefore
    // give mixed instead of sharing one fallback.
    KeyFold<typename Row::Key> fold;
    bool anyArrow = false;
    for (const StyleTarget& target : targets) {
        target.forEachWriteTarget(Row::field, [&](const Element& written, const Element*) {
            fold.add(Row::key(written));
            // Only the arrowheads' default depends on the kind of line written.
            if constexpr (std::is_same_v<typename Row::Key, StoredArrowheadKey>)
                anyArrow =
                    anyArrow || StyleFieldReading::linearOf(written).type() == LinearElementType::arrow;
        });
        // The callback cannot stop the walk inside a target, so the early exit waits until that
        // target is done. anyArrow may then be incomplete, which does not matter because mixed
        // shows no default.
        if (fold.mixed)
            return State::mixed();
    }
    // Targets that do not write the field are not counted against it: if one of three elements
    // writes it, the field is uniform with that element's value.
    if (!fold.first)
        return State::notApplicable();
    if (const std::optional<typename Row::Value> option = Row::option(*fold.first))
        return State::uniform(*option, shownAsStored);
    // The stored key has no option, so the row's default is shown and flagged as a fallback. For
    // rows with another key type than the arrowheads', anyArrow is still false here.
    return State::uniform(Row::shownDefault(defaults, {strokeColorRepresentsText, anyArrow}),
                          shownAsFallback);
}

// The mean of the written opacities (a container and its label both count), when it is an opacity.
std::optional<Opacity> meanOpacity(const std::vector<StyleTarget>& targets) {
    // Values 0.2 and 0.6 sum to 0.8 over a count of 2, which gives a mean of 0.4.
    double sum = 0;
    std::size_t count = 0;
    for (const StyleTarget& target : targets)
        target.forEachWriteTarget(StyleField::opacity, [&](const Element& e, const Element*) {
            sum += e.common().style.opacity().value().value();
            ++count;
        });
    // Leaving here keeps the division below from being 0 / 0.
    if (count == 0)
        return std::nullopt;
    const double mean = sum / static_cast<double>(count);
    if (!std::isfinite(mean))
        return std::nullopt;
    // A mean that either make refuses gives no seed; it is not clamped into range.
    if (const std::optional<Scalar> value = Scalar::make(mean))
        return Opacity::make(*value);
    return std::nullopt;
}

} // namespace

StyleInspectorProjection StyleInspectorProjection::ofTargets(const std::vector<StyleTarget>& targets,
                                                             const DrawingDefaults& defaults) {
    StyleInspectorProjection projection;
    // The source remains a selection even with 0 targets, and hasNoEditableFields depends on that.
    projection.source = StyleInspectorSource::selection(static_cast<int>(targets.size()));
    if (targets.empty()) {
        // A fresh projection starts with its fields not applicable, so the rows have to be
        // overwritten to read unavailable.
        StyleFieldRows::forEach([&projection]<class Row>(Row) {
            Row::state(projection) = StyleFieldState<typename Row::Value>::unavailable();
        });
        return projection;
    }
    // Set before the fold, because foldField passes it on to the default a row shows.
    projection.strokeColorRepresentsText = StyleTarget::allStandaloneTexts(targets);
    StyleFieldRows::forEach([&]<class Row>(Row) {
        Row::state(projection) = foldField<Row>(targets, defaults, projection.strokeColorRepresentsText);
    });
    // Computed apart from the opacity field's state, so the slider has a starting value even when
    // the opacities are mixed.
    projection.opacitySeed = meanOpacity(targets);
    return projection;
}

StyleInspectorProjection StyleInspectorProjection::ofDefaults(const DrawingDefaults& defaults, ToolID tool) {
    if (!ToolIDs::isDrawingTool(tool))
        return empty();
    StyleInspectorProjection projection;
    projection.source = StyleInspectorSource::defaults(tool);
    projection.strokeColorRepresentsText = tool == ToolID::text;
    const StyleShownDefault shown{projection.strokeColorRepresentsText, tool == ToolID::arrow};
    StyleFieldRows::forEach([&]<class Row>(Row) {
        using State = StyleFieldState<typename Row::Value>;
        // The value comes from the defaults, yet it is not marked as a fallback: that flag is for
        // a stored value without an option, and no element is read here.
        Row::state(projection) = Row::tools.contains(tool)
                                     ? State::uniform(Row::shownDefault(defaults, shown), shownAsStored)
                                     : State::notApplicable();
    });
    projection.opacitySeed = defaults.opacity;
    return projection;
}

StyleInspectorProjection StyleInspectorProjection::make(const SceneSnapshot& snapshot,
                                                        const std::unordered_set<ElementID>& selectedIDs,
                                                        ToolID activeTool, const DrawingDefaults& defaults) {
    // The selected ids decide, not the targets collected from them. A selection with nothing
    // editable shows unavailable fields, not the tool's defaults.
    if (!selectedIDs.empty())
        return ofTargets(StyleTarget::collect(snapshot, selectedIDs), defaults);
    return ofDefaults(defaults, activeTool);
}

namespace {
bool anyEditable(const StyleInspectorProjection& p, std::initializer_list<StyleField> fields) {
    for (const StyleField field : fields)
        if (p.isEditable(field))
            return true;
    return false;
}
} // namespace

bool StyleInspectorProjection::isEditable(StyleField field) const {
    return StyleFieldRows::visit(field, [this]<class Row>(Row) { return Row::state(*this).isEditable(); });
}

bool StyleInspectorProjection::isApplicable(StyleField field) const {
    // Unavailable still counts as applicable, so for a selection with no editable target this is
    // true while isEditable is false.
    return StyleFieldRows::visit(field,
                                 [this]<class Row>(Row) { return !Row::state(*this).isNotApplicable(); });
}

bool StyleInspectorProjection::hasNoEditableFields() const {
    // The empty projection has no editable field either, but without a selection the answer is
    // false.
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
