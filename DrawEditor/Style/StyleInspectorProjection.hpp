// The inspector's picture of the styles it edits: for each of the fourteen fields, whether it applies and
// whether everything it writes agrees on one value, taken from the selected elements, from the drawing
// defaults of the active drawing tool when nothing is selected, or from nothing at all (select or hand
// tool, nothing selected). A plain value rebuilt on every selection change.
#pragma once

#include "DrawEditor/Defaults/DrawingDefaults.hpp"
#include "DrawEditor/Style/StyleField.hpp"
#include "DrawEditor/Style/StyleFieldState.hpp"
#include "DrawEditor/Style/StyleTarget.hpp"
#include "DrawModel/Element/Records/Opacity.hpp"

#include <optional>
#include <unordered_set>
#include <variant>
#include <vector>

namespace vantiro {

class StyleInspectorSource {
public:
    // A non-empty selection; the count of its editable targets, possibly 0.
    struct Selection {
        int editableTargetCount = 0;
        bool operator==(const Selection&) const = default;
    };
    // Nothing selected, a drawing tool active.
    struct Defaults {
        ToolID tool;
        bool operator==(const Defaults&) const = default;
    };
    // Nothing selected, the select or hand tool active.
    struct NoSelection {
        bool operator==(const NoSelection&) const = default;
    };

    static StyleInspectorSource selection(int editableTargetCount) {
        return {Selection{editableTargetCount}};
    }
    static StyleInspectorSource defaults(ToolID tool) { return {Defaults{tool}}; }
    static StyleInspectorSource noSelection() { return {NoSelection{}}; }

    const std::variant<Selection, Defaults, NoSelection>& value() const { return value_; }
    bool isSelection() const { return std::holds_alternative<Selection>(value_); }
    bool isNoSelection() const { return std::holds_alternative<NoSelection>(value_); }

    bool operator==(const StyleInspectorSource&) const = default;

    StyleInspectorSource(std::variant<Selection, Defaults, NoSelection> value) : value_(value) {}

private:
    std::variant<Selection, Defaults, NoSelection> value_;
};

struct StyleInspectorProjection {
    StyleInspectorSource source = StyleInspectorSource::noSelection();
    StyleFieldState<StyleColor> strokeColor = StyleFieldState<StyleColor>::notApplicable();
    StyleFieldState<StyleColor> backgroundColor = StyleFieldState<StyleColor>::notApplicable();
    StyleFieldState<FillStyleOption> fillStyle = StyleFieldState<FillStyleOption>::notApplicable();
    StyleFieldState<StrokeWidthOption> strokeWidth = StyleFieldState<StrokeWidthOption>::notApplicable();
    StyleFieldState<StrokeStyleOption> strokeStyle = StyleFieldState<StrokeStyleOption>::notApplicable();
    StyleFieldState<Opacity> opacity = StyleFieldState<Opacity>::notApplicable();
    // The opacity slider's starting value: the mean of the written opacities.
    std::optional<Opacity> opacitySeed;
    StyleFieldState<FreeDrawVariabilityOption> freeDrawVariability =
        StyleFieldState<FreeDrawVariabilityOption>::notApplicable();
    StyleFieldState<StyleColor> textColor = StyleFieldState<StyleColor>::notApplicable();
    StyleFieldState<TextSizeOption> textSize = StyleFieldState<TextSizeOption>::notApplicable();
    StyleFieldState<TextFontOption> textFont = StyleFieldState<TextFontOption>::notApplicable();
    StyleFieldState<TextAlignOption> textAlign = StyleFieldState<TextAlignOption>::notApplicable();
    StyleFieldState<VerticalAlignOption> verticalAlign =
        StyleFieldState<VerticalAlignOption>::notApplicable();
    StyleFieldState<ArrowheadOption> startArrowhead = StyleFieldState<ArrowheadOption>::notApplicable();
    StyleFieldState<ArrowheadOption> endArrowhead = StyleFieldState<ArrowheadOption>::notApplicable();
    // The stroke colour row stands for the colour of text (only standalone texts, or the text tool).
    bool strokeColorRepresentsText = false;

    // Source noSelection, every field not applicable.
    static StyleInspectorProjection empty() { return {}; }
    // The fold of a selection's targets; values without an option fall back to the defaults'.
    static StyleInspectorProjection ofTargets(const std::vector<StyleTarget>& targets,
                                              const DrawingDefaults& defaults);
    // The defaults of a drawing tool; the empty projection for select and hand.
    static StyleInspectorProjection ofDefaults(const DrawingDefaults& defaults, ToolID tool);
    // A non-empty selection is collected and folded; else the active tool's defaults (or the empty one).
    static StyleInspectorProjection make(const SceneSnapshot& snapshot,
                                         const std::unordered_set<ElementID>& selectedIDs, ToolID activeTool,
                                         const DrawingDefaults& defaults);

    bool isEditable(StyleField field) const;
    bool isApplicable(StyleField field) const;
    // A selection whose every field is not applicable or unavailable ("No Editable Styles").
    bool hasNoEditableFields() const;
    bool isNoSelection() const { return source.isNoSelection(); }
    // The inspector's four sections: each has a field that is uniform or mixed.
    bool hasAppearanceFields() const;
    bool hasStrokeFields() const;
    bool hasTextFields() const;
    bool hasArrowheadFields() const;

    bool operator==(const StyleInspectorProjection&) const = default;
};

} // namespace vantiro
