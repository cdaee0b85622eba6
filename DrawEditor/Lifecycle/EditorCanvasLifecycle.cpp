/*
 * Settles a canvas in two steps: deactivate stops the pointer work and reports what it found, and
 * prepareForClose takes that report and goes on to the text edit. Both reach the canvas only
 * through the callbacks they are given. Before a close, deactivate has to run first, because
 * prepareForClose reads its outcome and cancels nothing itself.
 */
#include "DrawEditor/Lifecycle/EditorCanvasLifecycle.hpp"

namespace vantiro {

namespace EditorCanvasLifecycle {

EditorCanvasDeactivationOutcome deactivate(std::span<const CancellableInteraction> interactions,
                                           bool isPanning, const std::function<void()>& resetNavigation) {
    // Gathered in a loop of its own before any cancel, since an interaction already cancelled
    // might no longer report that it was running.
    bool anythingRunning = isPanning;
    for (const CancellableInteraction& interaction : interactions)
        anythingRunning = interaction.isRunning() || anythingRunning;
    bool refused = false;
    // The call to cancel stands left of the || on purpose: with the operands swapped, the first
    // refusal would short-circuit and leave the later interactions running.
    for (const CancellableInteraction& interaction : interactions)
        refused = !interaction.cancel() || refused;
    if (resetNavigation)
        resetNavigation();
    if (refused)
        return EditorCanvasDeactivationOutcome::blocked(EditorCanvasLifecycleFailure::continuousInteraction);
    return anythingRunning ? EditorCanvasDeactivationOutcome::cancelled()
                           : EditorCanvasDeactivationOutcome::idle();
}

EditorCanvasClosePreparation prepareForClose(EditorCanvasDeactivationOutcome deactivation,
                                             const std::function<TextEditSettlement()>& finishTextEdit,
                                             const std::function<void()>& refocusTextEdit) {
    if (deactivation.kind() == EditorCanvasDeactivationOutcome::Kind::blocked)
        return EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::continuousInteraction);
    // Called without a test for emptiness, unlike the refocus callback, so finishTextEdit must be
    // set.
    switch (finishTextEdit()) {
    case TextEditSettlement::unchanged:
        return EditorCanvasClosePreparation::ready();
    case TextEditSettlement::durableChange:
        return EditorCanvasClosePreparation::readyAfterDurableTextEdit();
    case TextEditSettlement::retainedAfterTransactionFailure:
        if (refocusTextEdit)
            refocusTextEdit();
        return EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::textTransaction);
    case TextEditSettlement::retainedAfterDerivationFailure:
        if (refocusTextEdit)
            refocusTextEdit();
        return EditorCanvasClosePreparation::blocked(EditorCanvasLifecycleFailure::textDerivation);
    }
    return EditorCanvasClosePreparation::ready();
}

} // namespace EditorCanvasLifecycle

} // namespace vantiro
