#include "DrawEditor/Style/StyleCommandActions.hpp"

#include "DrawEditor/Style/StyleCommandTelemetry.hpp"
#include "DrawEditor/Style/StyleMutationPlanner.hpp"
#include "DrawModel/EditorStore/Transaction/SceneTransaction.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

StyleInspectorProjection StyleCommandActions::projection() const {
    return StyleInspectorProjection::make(store.snapshot(), session.selectedIDs(), session.activeTool(),
                                          defaults.drawingDefaults());
}

StyleInspectorProjection StyleCommandActions::previewedProjection() const {
    const EditorSelection::IDs& selected = session.selectedIDs();
    std::optional<GesturePreview> preview = store.gesturePreview();
    if (!preview || selected.empty())
        return projection();
    std::vector<StyleTarget> targets = StyleTarget::collect(store.snapshot(), selected);
    StyleTarget::overlay(targets, preview->states);
    return StyleInspectorProjection::ofTargets(targets, defaults.drawingDefaults());
}

bool StyleCommandActions::isApplicable(const StyleCommandInvocation& invocation) const {
    return projection().isEditable(invocation.field());
}

std::expected<StyleMutationPlan, StylePlanError>
StyleCommandActions::prepare(const StyleCommandInvocation& invocation) const {
    return StyleMutationPlanner::plan(invocation, store.snapshot(), session.selectedIDs(),
                                      session.activeTool(), defaults.drawingDefaults(), store.providers(),
                                      engine);
}

std::expected<StyleCommandOutcome, StyleCommandError>
StyleCommandActions::perform(const StyleCommandInvocation& invocation) const {
    std::expected<StyleMutationPlan, StylePlanError> plan = prepare(invocation);
    if (!plan) {
        StyleCommandTelemetry::logFailure(invocation.commandID(), 0, StyleCommandFailureCategory::derivation);
        return std::unexpected(plan.error());
    }
    const std::vector<Element>& replacements = plan->effect.replacements;
    bool recorded = false;
    if (!replacements.empty()) {
        const auto transaction = store.perform(
            plan->label, TransactionCapture::immediate,
            [&replacements](SceneTransaction& scene) -> std::expected<void, SceneTransactionError> {
                for (const Element& element : replacements)
                    VANTIRO_TRY(scene.replace(element));
                return {};
            });
        if (!transaction) {
            StyleCommandTelemetry::logFailure(invocation.commandID(),
                                              static_cast<std::int64_t>(replacements.size()),
                                              StyleCommandFailureCategory::transaction);
            return std::unexpected(transaction.error());
        }
        recorded = transaction->has_value();
    }
    if (plan->effect.defaults)
        defaults.update(*plan->effect.defaults);
    if (recorded)
        return StyleCommandOutcome::performed(static_cast<int>(replacements.size()));
    if (plan->effect.defaults)
        return StyleCommandOutcome::updatedDefaults();
    return StyleCommandOutcome::noChange();
}

} // namespace vantiro
