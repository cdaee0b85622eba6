/*
 * Plans a style change without writing it. plan sends a non-empty selection to selectionEffect,
 * which gathers the elements the field writes, asks candidates for their rewrites and applies
 * those in order; otherwise defaultsEffect handles the active tool. Both paths end in
 * updatedDefaults, which changes one row of a copy, and the copy goes into the effect only when it
 * differs from the current defaults. An error from a candidate leaves through VANTIRO_TRY and
 * discards what was gathered so far.
 */
#include "DrawEditor/Style/StyleMutationPlanner.hpp"

#include "DrawEditor/Style/StyleFieldRows.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace StyleMutationPlanner {

std::expected<StyleMutationPlan, StylePlanError>
plan(const StyleCommandInvocation& invocation, const SceneSnapshot& snapshot,
     const std::unordered_set<ElementID>& selectedIDs, ToolID activeTool, const DrawingDefaults& defaults,
     const ElementProviders& providers, const TextLayoutProducing& engine) {
    StyleMutationEffect effect;
    if (!selectedIDs.empty())
        // A selection never falls back to the defaults, not even when nothing in it is editable.
        effect = VANTIRO_TRY(selectionEffect(invocation, StyleTarget::collect(snapshot, selectedIDs),
                                             defaults, providers, engine));
    else
        effect = defaultsEffect(invocation, activeTool, defaults);
    // A change that has nothing to do still returns a plan, so callers tell it by effect.isEmpty()
    // and not by an error.
    return StyleMutationPlan{invocation, invocation.label(), std::move(effect)};
}

std::expected<StyleMutationEffect, StylePlanError> selectionEffect(const StyleCommandInvocation& invocation,
                                                                   const std::vector<StyleTarget>& targets,
                                                                   const DrawingDefaults& defaults,
                                                                   const ElementProviders& providers,
                                                                   const TextLayoutProducing& engine) {
    const StyleField field = invocation.field();
    // Gathered up front because the list is used twice: for the rewrites and for the kinds of line
    // whose defaults change.
    std::vector<StyleWriteTarget> writeTargets;
    for (const StyleTarget& target : targets)
        target.forEachWriteTarget(field, [&writeTargets](const Element& element, const Element* container) {
            writeTargets.push_back(
                StyleWriteTarget{element, container ? std::optional<Element>(*container) : std::nullopt});
        });
    // Returning here also leaves the defaults alone: a change that reaches no element does not
    // alter what is drawn next.
    if (writeTargets.empty())
        return StyleMutationEffect::none();

    StyleMutationEffect effect;
    // Only an estimate, since a write target can yield no candidate, one, or a label and its
    // container.
    effect.replacements.reserve(writeTargets.size());
    for (const StyleWriteTarget& writeTarget : writeTargets) {
        const std::vector<StyleCandidate> planned = VANTIRO_TRY(candidates(invocation, writeTarget, engine));
        // The candidates' order is kept, so a label's replacement comes before that of its grown
        // container.
        for (const StyleCandidate& candidate : planned)
            effect.replacements.push_back(VANTIRO_TRY(candidate.applied(providers)));
    }

    // Based on the write targets, not on the replacements: three arrows that already have the
    // chosen head give no replacements, but the arrow defaults can still change.
    const DrawingDefaults updated = updatedDefaults(defaults, invocation, linearTypes(writeTargets),
                                                    StyleTarget::allStandaloneTexts(targets));
    if (!DrawingDefaults::fieldsEqual(updated, defaults))
        effect.defaults = updated;
    return effect;
}

StyleMutationEffect defaultsEffect(const StyleCommandInvocation& invocation, ToolID activeTool,
                                   const DrawingDefaults& defaults) {
    if (!StyleFields::applies(invocation.field(), activeTool))
        return StyleMutationEffect::none();
    // Remains empty for tools other than arrow and line, so an arrowhead change then has no pair
    // to write to.
    std::set<LinearElementType> types;
    if (activeTool == ToolID::arrow)
        types.insert(LinearElementType::arrow);
    else if (activeTool == ToolID::line)
        types.insert(LinearElementType::line);
    const DrawingDefaults updated = updatedDefaults(defaults, invocation, types, activeTool == ToolID::text);
    StyleMutationEffect effect;
    if (!DrawingDefaults::fieldsEqual(updated, defaults))
        effect.defaults = updated;
    return effect;
}

DrawingDefaults updatedDefaults(const DrawingDefaults& defaults, const StyleCommandInvocation& invocation,
                                const std::set<LinearElementType>& linearTypes, bool strokeColorIsText) {
    DrawingDefaults updated = defaults;
    const StyleDefaultsWrite write{linearTypes, strokeColorIsText};
    // visit turns the runtime field into its row type. If the invocation does not hold that row's
    // change, getIf gives null and the copy is returned as it was.
    StyleFieldRows::visit(invocation.field(), [&]<class Row>(Row) {
        if (const auto* change = invocation.getIf<typename Row::Change>())
            Row::writeDefaults(updated, *change, write);
    });
    return updated;
}

// Kinds are collected once each: two arrows and one line give two entries, and elements that are
// not linear add nothing.
std::set<LinearElementType> linearTypes(const std::vector<StyleWriteTarget>& writeTargets) {
    std::set<LinearElementType> types;
    for (const StyleWriteTarget& target : writeTargets)
        if (const LinearElement* linear = target.element.kind().asLinear())
            types.insert(linear->type());
    return types;
}

} // namespace StyleMutationPlanner

const StyleMutationEffect& StyleMutationEffect::none() {
    // A function-local static lives until the program ends, so the returned reference stays valid;
    // callers returning an effect by value copy it.
    static const StyleMutationEffect empty;
    return empty;
}

} // namespace vantiro
