// One editable selected element with its text part: a standalone text is its own text part, a shape, line
// or arrow carrying a live label has the label (with itself as container). Bound labels are never targets
// of their own; they are reached through their containers. The write targets of a field say which of
// these elements a change of that field rewrites; the inspector folds over them, the planner rewrites
// them, the opacity drag previews them.
#pragma once

#include "DrawEditor/Style/StyleField.hpp"
#include "DrawEditor/Style/StyleWriteTarget.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/ElementState.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

struct StyleTarget {
    Element element;
    std::optional<StyleWriteTarget> text;

    // The selected elements that are live, unlocked, of a supported kind and not bound labels, in z-order
    // (not the order of the set), each with its text part. One pass over the snapshot.
    static std::vector<StyleTarget> collect(const SceneSnapshot& snapshot,
                                            const std::unordered_set<ElementID>& selectedIDs);

    // Each element of the targets (the element, its label, the label's container) that a state names
    // becomes that state's element: the targets as a gesture's preview shows them.
    static void overlay(std::vector<StyleTarget>& targets, const std::vector<ElementState>& states);

    // Empty when the field does not apply to this target.
    std::vector<StyleWriteTarget> writeTargets(StyleField field) const;

    // The same elements as writeTargets, visited in order without building the list: the inspector folds
    // every field of thousands of targets on each selection change.
    template <class Visit> void forEachWriteTarget(StyleField field, Visit&& visit) const;

    // Every target's text part exists and has no container: only standalone texts.
    static bool allStandaloneTexts(const std::vector<StyleTarget>& targets);

    bool operator==(const StyleTarget&) const = default;

private:
    enum class Writes : std::uint8_t { nothing, element, text, elementThenLabel };
    Writes writes(StyleField field) const;
};

template <class Visit> void StyleTarget::forEachWriteTarget(StyleField field, Visit&& visit) const {
    switch (writes(field)) {
    case Writes::nothing:
        return;
    case Writes::element:
        visit(element, static_cast<const Element*>(nullptr));
        return;
    case Writes::text:
        visit(text->element, text->container ? &*text->container : nullptr);
        return;
    case Writes::elementThenLabel:
        visit(element, static_cast<const Element*>(nullptr));
        if (text && text->container)
            visit(text->element, &*text->container);
        return;
    }
}

} // namespace vantiro
