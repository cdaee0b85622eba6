// Turns one style change into a plan: with a selection, the rewritten selected elements (and their labels
// and grown containers) and the drawing defaults taking the same value, so the next drawn element
// continues the style; with nothing selected, only the defaults of the active tool. Pure: it reads the
// snapshot, the selection, the tool and the defaults, lays changed text out through the engine and writes
// nothing. Planning stops at the first error; there is no partial plan.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Defaults/DrawingDefaults.hpp"
#include "DrawEditor/Session/ToolID.hpp"
#include "DrawEditor/Style/StyleCandidate.hpp"
#include "DrawEditor/Style/StyleCommandInvocation.hpp"
#include "DrawEditor/Style/StyleMutationError.hpp"
#include "DrawEditor/Style/StyleMutationPlan.hpp"
#include "DrawEditor/Style/StyleTarget.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <expected>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace StyleMutationPlanner {

std::expected<StyleMutationPlan, StylePlanError>
plan(const StyleCommandInvocation& invocation, const SceneSnapshot& snapshot,
     const std::unordered_set<ElementID>& selectedIDs, ToolID activeTool, const DrawingDefaults& defaults,
     const ElementProviders& providers, const TextLayoutProducing& engine);

// The replacements of the targets' write targets, in order, and the defaults with the same change when
// at least one element is written (even when every element already shows the value).
std::expected<StyleMutationEffect, StylePlanError> selectionEffect(const StyleCommandInvocation& invocation,
                                                                   const std::vector<StyleTarget>& targets,
                                                                   const DrawingDefaults& defaults,
                                                                   const ElementProviders& providers,
                                                                   const TextLayoutProducing& engine);

// Nothing selected: the active tool's defaults, when the field applies to the tool.
StyleMutationEffect defaultsEffect(const StyleCommandInvocation& invocation, ToolID activeTool,
                                   const DrawingDefaults& defaults);

// One field of the defaults takes the invocation's value. The stroke colour goes to the text colour when
// strokeColorIsText; an arrowhead goes to the pair of each kind of line in linearTypes; a vertical
// alignment has no slot.
DrawingDefaults updatedDefaults(const DrawingDefaults& defaults, const StyleCommandInvocation& invocation,
                                const std::set<LinearElementType>& linearTypes, bool strokeColorIsText);

std::set<LinearElementType> linearTypes(const std::vector<StyleWriteTarget>& writeTargets);

// The element with the opacity, or none when it already has it.
std::expected<std::optional<Element>, StylePlanError>
opacityReplacement(const Element& element, Opacity opacity, const ElementProviders& providers);

// What one write target needs rewritten for the change: nothing when it already shows the value, its own
// rewrite, or a label's rewrite followed by its grown container's.
std::expected<std::vector<StyleCandidate>, StylePlanError>
candidates(const StyleCommandInvocation& invocation, const StyleWriteTarget& writeTarget,
           const TextLayoutProducing& engine);

} // namespace StyleMutationPlanner

} // namespace vantiro
