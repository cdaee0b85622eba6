/*
 * Forwards style commands and opacity drags to the callbacks given at construction and lets one
 * drag run at a time. drag_ is the shared state: Begin sets it once beginOpacity_ agrees, Update
 * and Commit are refused without it, and a commit or a successful cancel clears it. The callbacks
 * are called untested, so they must not be empty.
 */
#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"

namespace vantiro {

StyleInspectorInteraction::StyleInspectorInteraction(DispatchAction dispatchAction, BeginOpacity beginOpacity,
                                                     UpdateOpacity updateOpacity, CommitOpacity commitOpacity,
                                                     CancelOpacity cancelOpacity)
    : dispatchAction_(std::move(dispatchAction)), beginOpacity_(std::move(beginOpacity)),
      updateOpacity_(std::move(updateOpacity)), commitOpacity_(std::move(commitOpacity)),
      cancelOpacity_(std::move(cancelOpacity)) {}

// The four opacity callbacks share ownership of the gesture, which keeps it alive as long as the
// interaction; it must not be null.
std::shared_ptr<StyleInspectorInteraction>
StyleInspectorInteraction::bound(StyleCommandActions actions, std::shared_ptr<StyleOpacityGesture> gesture) {
    // perform has already logged a failure; here it only decides the answer.
    return std::make_shared<StyleInspectorInteraction>(
        [actions](const StyleCommandInvocation& invocation) {
            return actions.perform(invocation).has_value();
        },
        [gesture] { return gesture->begin(); }, [gesture](Opacity opacity) { gesture->update(opacity); },
        [gesture] { gesture->end(); }, [gesture] { return gesture->cancel(); });
}

bool StyleInspectorInteraction::dispatchAction(const StyleCommandInvocation& invocation) const {
    return dispatchAction_(invocation);
}

bool StyleInspectorInteraction::handleOpacity(const StyleOpacityPhase& phase) {
    // Starts a drag without a holder or an observer, so nobody is told if it is cancelled from
    // outside.
    return handleOpacity(phase, nullptr, {});
}

bool StyleInspectorInteraction::handleOpacity(const StyleOpacityPhase& phase, const void* holder,
                                              std::function<void()> cancelledElsewhere) {
    return std::visit(
        [&](const auto& step) -> bool {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, StyleOpacityPhase::Begin>) {
                // The drag is tested first, so a second Begin is refused without reaching
                // beginOpacity_.
                if (drag_ || !beginOpacity_())
                    return false;
                drag_ = OpacityDrag{holder, std::move(cancelledElsewhere)};
                return true;
            } else if constexpr (std::is_same_v<Step, StyleOpacityPhase::Update>) {
                if (!drag_)
                    return false;
                updateOpacity_(step.value);
                return true;
            } else if constexpr (std::is_same_v<Step, StyleOpacityPhase::Commit>) {
                if (!drag_)
                    return false;
                // Ended first: whatever the commit triggers already sees an idle interaction.
                drag_.reset();
                commitOpacity_();
                return true;
            } else {
                if (!drag_)
                    return false;
                // The cancel came in as a phase of the drag itself, so cancelledElsewhere is not
                // called.
                return cancel();
            }
        },
        phase.value());
}

bool StyleInspectorInteraction::cancelActiveOpacityGesture() {
    // With no drag there is nothing to cancel, which counts as success.
    if (!drag_)
        return true;
    // Copied because cancel destroys the drag that holds it. It is called afterwards, when the
    // interaction is already idle, and not at all if the cancel is refused.
    const std::function<void()> observer = drag_->cancelledElsewhere;
    if (!cancel())
        return false;
    if (observer)
        observer();
    return true;
}

bool StyleInspectorInteraction::cancel() {
    // A refused cancel leaves the drag active, so further phases still reach it and the cancel can
    // be tried again.
    if (!cancelOpacity_())
        return false;
    drag_.reset();
    return true;
}

} // namespace vantiro
