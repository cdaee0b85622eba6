#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"

namespace vantiro {

StyleInspectorInteraction::StyleInspectorInteraction(DispatchAction dispatchAction, BeginOpacity beginOpacity,
                                                     UpdateOpacity updateOpacity, CommitOpacity commitOpacity,
                                                     CancelOpacity cancelOpacity)
    : dispatchAction_(std::move(dispatchAction)), beginOpacity_(std::move(beginOpacity)),
      updateOpacity_(std::move(updateOpacity)), commitOpacity_(std::move(commitOpacity)),
      cancelOpacity_(std::move(cancelOpacity)) {}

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
    return std::visit(
        [this](const auto& step) -> bool {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, StyleOpacityPhase::Begin>) {
                if (isOpacityGestureActive_ || !beginOpacity_())
                    return false;
                isOpacityGestureActive_ = true;
                return true;
            } else if constexpr (std::is_same_v<Step, StyleOpacityPhase::Update>) {
                if (!isOpacityGestureActive_)
                    return false;
                updateOpacity_(step.value);
                return true;
            } else if constexpr (std::is_same_v<Step, StyleOpacityPhase::Commit>) {
                if (!isOpacityGestureActive_)
                    return false;
                // Cleared first: whatever the commit triggers already sees an idle interaction.
                isOpacityGestureActive_ = false;
                cancelledElsewhere_ = nullptr;
                commitOpacity_();
                return true;
            } else {
                if (!isOpacityGestureActive_)
                    return false;
                return cancel();
            }
        },
        phase.value());
}

bool StyleInspectorInteraction::cancelActiveOpacityGesture() {
    if (!isOpacityGestureActive_)
        return true;
    std::function<void()> observer = cancelledElsewhere_;
    if (!cancel())
        return false;
    if (observer)
        observer();
    return true;
}

bool StyleInspectorInteraction::cancel() {
    if (!cancelOpacity_())
        return false;
    isOpacityGestureActive_ = false;
    cancelledElsewhere_ = nullptr;
    return true;
}

} // namespace vantiro
