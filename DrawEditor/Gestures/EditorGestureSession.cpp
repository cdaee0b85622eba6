/*
 * Turns pointer samples into calls on a draft provider and a store sink. A press records the
 * origin and a new gesture ID; drags and modifier changes store the latest sample and, past the
 * threshold, go through updateDraft, which asks the provider for states, opens the store gesture
 * if needed and sends the preview. A release takes the same path through commit. Each ending sets
 * the phase and then calls clear, which empties the per-gesture state, so after a step that may
 * have ended the gesture the caller returns at once.
 */
#include "DrawEditor/Gestures/EditorGestureSession.hpp"

#include <cmath>
#include <variant>

namespace vantiro {

// The sink is called without a null check, so it has to be a real object; either callback may be
// empty and is then skipped.
EditorGestureSession::EditorGestureSession(std::shared_ptr<GestureLifecycleSink> sink,
                                           GestureThreshold threshold, FinalizeCallback onDidFinalize,
                                           ArrowTargetCallback onArrowTargetChange)
    : sink_(std::move(sink)), threshold_(threshold), onDidFinalize_(std::move(onDidFinalize)),
      onArrowTargetChange_(std::move(onArrowTargetChange)) {}

void EditorGestureSession::begin(std::unique_ptr<GestureDraftProvider> provider, Point viewPoint,
                                 const ViewportTransform& transform, GestureModifiers modifiers,
                                 double timestamp) {
    if (isLive())
        reset(GesturePhase::cancelled);
    // The press is mapped before any ID is taken, so a press that does not map uses none up. The
    // counter starts at 0, so the first press that maps gets ID 1 and the next one 2.
    const std::optional<Point> scenePoint = transform.viewToScene(viewPoint);
    if (!scenePoint) {
        phase_ = GesturePhase::idle;
        clear();
        return;
    }
    nextGestureRawValue_ += 1;
    activeGestureID_ = GestureID{nextGestureRawValue_};
    provider_ = std::move(provider);
    origin_ = *scenePoint;
    lastScenePoint_ = *scenePoint;
    originViewPoint_ = viewPoint;
    lastTimestamp_ = timestamp;
    baselineModifiers_ = modifiers;
    currentModifiers_ = modifiers;
    hasMeaningfulMovement_ = false;
    hasBegunStoreGesture_ = false;
    lastPreviewStates_.reset();
    phase_ = GesturePhase::pointing;
}

void EditorGestureSession::drag(Point viewPoint, const ViewportTransform& transform,
                                GestureModifiers modifiers, std::optional<double> timestamp) {
    if (!isLive())
        return;
    const std::optional<Point> scenePoint = transform.viewToScene(viewPoint);
    if (!scenePoint)
        return;
    currentModifiers_ = modifiers;
    lastScenePoint_ = *scenePoint;
    if (timestamp)
        lastTimestamp_ = *timestamp;
    // Modifiers, scene point and time are stored even below the threshold, so the first draft
    // works from the newest sample.
    if (hasCrossedThreshold(viewPoint)) {
        hasMeaningfulMovement_ = true;
        updateDraft();
    }
}

// No pointer position comes with a modifier change, so the redraft reuses the last scene point
// stored by a press or drag.
void EditorGestureSession::updateModifiers(GestureModifiers modifiers, double timestamp) {
    if (!isLive())
        return;
    currentModifiers_ = modifiers;
    lastTimestamp_ = timestamp;
    if (hasMeaningfulMovement_)
        updateDraft();
}

void EditorGestureSession::end(Point viewPoint, const ViewportTransform& transform,
                               GestureModifiers modifiers, std::optional<double> timestamp) {
    if (!isLive())
        return;
    std::optional<Point> scenePoint = transform.viewToScene(viewPoint);
    // A release that does not map to the scene falls back to the last point that did, so a drag
    // under way can still be committed there.
    if (!scenePoint)
        scenePoint = lastScenePoint_;
    if (!scenePoint) {
        reset(GesturePhase::cancelled);
        return;
    }
    currentModifiers_ = modifiers;
    lastScenePoint_ = *scenePoint;
    if (timestamp)
        lastTimestamp_ = *timestamp;
    if (hasCrossedThreshold(viewPoint)) {
        commit(*scenePoint);
        return;
    }
    phase_ = GesturePhase::finalized;
    clear();
}

// Once movement has counted, the answer stays true, so dragging back to the press point does not
// turn the drag into a click. The distance is measured in view points, not scene units, and
// reaching the threshold is enough: an offset of 3 and 4 gives 5, which crosses a threshold of 5.
bool EditorGestureSession::hasCrossedThreshold(Point viewPoint) const {
    if (hasMeaningfulMovement_)
        return true;
    if (!originViewPoint_)
        return false;
    const double dx = viewPoint.x.value() - originViewPoint_->x.value();
    const double dy = viewPoint.y.value() - originViewPoint_->y.value();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    const double distance = std::hypot(dx, dy);
    return std::isfinite(distance) && distance >= threshold_.viewPoints().value();
}

bool EditorGestureSession::outsideStorableRange(const GestureOperationError& error) {
    const auto* mutation = error.getIf<ElementMutationError>();
    return mutation != nullptr && *mutation == ElementMutationError::outsideStorableRange;
}

// Opens the store gesture on first need and does nothing on later calls. On false the session has
// already been reset and its provider and ID are gone, so callers must return without touching
// them.
bool EditorGestureSession::beginStoreGesture() {
    if (hasBegunStoreGesture_)
        return true;
    if (!sink_->begin(*activeGestureID_, provider_->label(), provider_->targets())) {
        reset(GesturePhase::cancelled);
        return false;
    }
    hasBegunStoreGesture_ = true;
    return true;
}

void EditorGestureSession::updateDraft() {
    if (!provider_ || !origin_ || !lastScenePoint_ || !activeGestureID_)
        return;
    // Degeneracy matters only before the store gesture opens. Until then a degenerate drag just
    // waits in the pointing phase; afterwards a draft that shrinks back still replaces the
    // preview.
    if (!hasBegunStoreGesture_) {
        const auto degenerate = provider_->isDegenerate(currentModifiers_, *origin_, *lastScenePoint_);
        if (!degenerate) {
            reset(GesturePhase::cancelled);
            return;
        }
        if (*degenerate)
            return;
    }
    auto states = provider_->draft(*origin_, *lastScenePoint_, currentModifiers_, lastTimestamp_);
    if (!states) {
        // The provider keeps the bindings of its last good draft, so the published hint still matches
        // the preview that stays on screen.
        if (!states.error().keepsLastPreview())
            reset(GesturePhase::cancelled);
        return;
    }
    if (!beginStoreGesture())
        return;
    if (auto updated = sink_->update(*activeGestureID_, *states); !updated) {
        // A draft that would leave the range a document holds is a passing state of the drag: the store
        // keeps the last preview and the drag goes on from there.
        if (!outsideStorableRange(updated.error()))
            reset(GesturePhase::cancelled);
        return;
    }
    // Kept only after the store accepted the update, because commit may fall back on these states.
    lastPreviewStates_ = std::move(*states);
    phase_ = GesturePhase::active;
    publishArrowTargetState(provider_.get());
}

void EditorGestureSession::commit(Point scenePoint) {
    if (!provider_ || !origin_ || !activeGestureID_) {
        phase_ = GesturePhase::finalized;
        clear();
        return;
    }
    if (!hasBegunStoreGesture_) {
        const auto degenerate = provider_->isDegenerate(currentModifiers_, *origin_, scenePoint);
        if (!degenerate) {
            reset(GesturePhase::cancelled);
            return;
        }
        if (*degenerate) {
            phase_ = GesturePhase::finalized;
            clear();
            return;
        }
    }
    // The release is drafted afresh from its own point, so a gesture can be committed even if no
    // drag came before it.
    auto drafted = provider_->draft(*origin_, scenePoint, currentModifiers_, lastTimestamp_);
    std::vector<ElementState> states;
    if (drafted) {
        states = std::move(*drafted);
    } else if (drafted.error().keepsLastPreview() && hasBegunStoreGesture_ && lastPreviewStates_) {
        states = *lastPreviewStates_;
    } else if (drafted.error().keepsLastPreview() && !hasBegunStoreGesture_) {
        // With no store gesture open there is no preview to keep, so a zero-length line at release
        // ends like a click.
        phase_ = GesturePhase::finalized;
        clear();
        return;
    } else {
        reset(GesturePhase::cancelled);
        return;
    }
    if (provider_->isEmptyAtRelease(states)) {
        // Uses reset rather than clear because previews may already have opened a store gesture,
        // which has to be cancelled.
        reset(GesturePhase::finalized);
        return;
    }
    if (!beginStoreGesture())
        return;
    auto committed = sink_->commit(*activeGestureID_, states);
    // Released beyond the range a document holds: the last preview, which the store took, is what stays.
    if (!committed && outsideStorableRange(committed.error()) && lastPreviewStates_) {
        // Replacing the local states as well makes the callback receive what was really committed,
        // not the refused draft.
        states = *lastPreviewStates_;
        committed = sink_->commit(*activeGestureID_, states);
    }
    if (!committed) {
        reset(GesturePhase::cancelled);
        return;
    }
    // The session is cleared before the callback, which may start the next interaction.
    phase_ = GesturePhase::finalized;
    clear();
    if (committed->has_value() && onDidFinalize_)
        onDidFinalize_(states);
}

void EditorGestureSession::publishArrowTargetState(const GestureDraftProvider* provider) {
    std::optional<ArrowTargetState> next;
    // A provider that does not resolve arrow targets gives a null cast, so next stays empty and
    // counts as no target.
    if (const auto* resolving = dynamic_cast<const ArrowBindingResolving*>(provider))
        next = resolving->arrowTargetState();
    if (next == arrowTargetState_)
        return;
    arrowTargetState_ = next;
    if (onArrowTargetChange_)
        onArrowTargetChange_(arrowTargetState_);
}

bool EditorGestureSession::cancel() {
    if (!isLive())
        return true;
    if (hasBegunStoreGesture_ && activeGestureID_) {
        const auto cancelled = sink_->cancel(*activeGestureID_);
        if (!cancelled) {
            const auto* gestureError = cancelled.error().getIf<GestureError>();
            // Either error means the store is not holding this gesture, so the session can end as
            // if the cancel had worked.
            const bool nothingToCancel =
                gestureError != nullptr &&
                (std::holds_alternative<GestureError::NoActiveGesture>(gestureError->value) ||
                 std::holds_alternative<GestureError::GestureIDMismatch>(gestureError->value));
            if (!nothingToCancel)
                return false;
        }
    }
    phase_ = GesturePhase::cancelled;
    clear();
    return true;
}

// Unlike cancel, this ignores the store's answer and always ends the session. The store is told
// first, since clear drops the ID that the call needs.
void EditorGestureSession::reset(GesturePhase phase) {
    if (hasBegunStoreGesture_ && activeGestureID_)
        (void)sink_->cancel(*activeGestureID_);
    phase_ = phase;
    clear();
}

// Leaves phase_ alone; callers set it beforehand, so the arrow target callback already sees the
// final phase. That callback runs only if a target was published.
void EditorGestureSession::clear() {
    if (arrowTargetState_) {
        arrowTargetState_.reset();
        if (onArrowTargetChange_)
            onArrowTargetChange_(std::nullopt);
    }
    provider_.reset();
    origin_.reset();
    originViewPoint_.reset();
    lastScenePoint_.reset();
    lastTimestamp_ = 0.0;
    activeGestureID_.reset();
    hasBegunStoreGesture_ = false;
    baselineModifiers_ = {};
    currentModifiers_ = {};
    hasMeaningfulMovement_ = false;
    lastPreviewStates_.reset();
}

} // namespace vantiro
