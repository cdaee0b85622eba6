/*
 * Runs one pointer gesture of the select tool from press to release or cancel. press captures the
 * selection, transform, snapshot and handle layout and resolves what was hit; drag waits for the
 * movement threshold and then runs either a marquee, if nothing was hit, or a transform.
 * Transforms are delegated to durableGesture_, while this class keeps the selection, marquee and
 * affordance in step with it. A cancelled or failed gesture puts back originalSelection_, and
 * reset clears the captured state, so it has to come after any use of that state.
 */
#include "DrawEditor/SelectTool/SelectionGestureSession.hpp"

#include "DrawEditor/Marquee/MarqueeSelector.hpp"
#include "DrawEditor/SelectTool/MultiSelectionResizeDraftProvider.hpp"
#include "DrawEditor/SelectTool/SelectionResizeDraftProvider.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Session/SelectionPolicy.hpp"

#include <cmath>

namespace vantiro {

// The session is held by reference, also inside the callback given to the durable gesture, so it
// must outlive this object. Without a transform sink there is no durable gesture, and only
// selecting and the marquee remain. The sink is read from transform_ because the parameter has
// already been moved from.
SelectionGestureSession::SelectionGestureSession(
    EditorSession& session, SceneHitTester hitTester, GestureThreshold threshold,
    std::optional<SelectionTransformSupport> transform,
    EditorGestureSession::ArrowTargetCallback onArrowTargetChange, MarqueeCallback onMarqueeChange,
    ActiveTransformCallback onActiveTransformChange)
    : session_(session), hitTester_(hitTester), threshold_(threshold), transform_(std::move(transform)),
      onMarqueeChange_(std::move(onMarqueeChange)),
      onActiveTransformChange_(std::move(onActiveTransformChange)),
      ownQueryCache_(std::make_unique<ElementQueryCache>()), queryCache_(ownQueryCache_.get()) {
    if (transform_ && transform_->sink)
        durableGesture_ = std::make_unique<EditorGestureSession>(
            transform_->sink, threshold_,
            [&session](const std::vector<ElementState>& states) { restoreSelection(states, session); },
            std::move(onArrowTargetChange));
}

SelectionGestureSession::~SelectionGestureSession() = default;

// A passed cache is borrowed and must stay alive while it is set; null goes back to the own one.
// Forgetting the marquee positions makes the next marquee update apply its selection again.
void SelectionGestureSession::setQueryCache(ElementQueryCache* cache) {
    queryCache_ = cache != nullptr ? cache : ownQueryCache_.get();
    marqueePositions_.reset();
}

// MARK: selection

void SelectionGestureSession::applySelection(EditorSelection::IDs ids) {
    session_.select(std::move(ids));
}

void SelectionGestureSession::restoreSelection(const std::vector<ElementState>& states,
                                               EditorSession& session) {
    EditorSelection::IDs written;
    written.reserve(states.size());
    for (const ElementState& state : states)
        written.insert(state.element.id());
    // A second pass is needed because a label may come before its container in the list.
    EditorSelection::IDs selected;
    selected.reserve(states.size());
    for (const ElementState& state : states) {
        const TextElement* text = state.element.kind().asText();
        if (text != nullptr && text->containerID() && written.contains(*text->containerID()))
            continue;
        selected.insert(state.element.id());
    }
    session.select(std::move(selected));
}

// Walks the captured snapshot, so ids it does not contain drop out of a partly matched set. If
// none match, the ids come back unchanged rather than as an empty selection.
EditorSelection::IDs SelectionGestureSession::expandedToGroups(const EditorSelection::IDs& ids) const {
    if (!capturedSnapshot_ || ids.empty())
        return ids;
    EditorSelection::IDs expanded;
    for (const Element& element : capturedSnapshot_->elements) {
        if (!ids.contains(element.id()))
            continue;
        if (element.common().relationships.groupIDs.empty()) {
            expanded.insert(element.id());
            continue;
        }
        expanded.merge(SelectionPolicy::groupExpandedIDs(element, *capturedSnapshot_, capturedFocusedGroup_));
    }
    return expanded.empty() ? ids : expanded;
}

// Both branches work from the selection captured at the press. Extending toggles the group as a
// unit: with {A, B} selected and a group {B, C}, the group is not fully held, so the result is {A,
// B, C}; pressing B again with shift then leaves {A}.
void SelectionGestureSession::selectPressedElement(const ElementID& id, bool extending) {
    EditorSelection::IDs group = expandedToGroups({id});
    if (!extending) {
        // Collapsing to the pressed group is put off until release, because this press may start a
        // drag that should move the whole selection.
        if (originalSelection_.contains(id)) {
            deferredCollapseIDs_ = std::move(group);
            return;
        }
        applySelection(std::move(group));
        return;
    }
    bool holdsGroup = true;
    for (const ElementID& member : group)
        holdsGroup = holdsGroup && originalSelection_.contains(member);
    EditorSelection::IDs next = originalSelection_;
    if (holdsGroup)
        for (const ElementID& member : group)
            next.erase(member);
    else
        next.insert(group.begin(), group.end());
    applySelection(std::move(next));
}

// MARK: press

std::optional<SelectionPressTarget> SelectionGestureSession::resolvePressTarget(Point atView) const {
    std::vector<HandleHitRegion> regions;
    if (capturedHandleLayout_)
        regions = capturedHandleLayout_->orderedHits(atView);
    const HitTestResult hits =
        hitTester_.hitTest(atView, *capturedSnapshot_, *capturedTransform_, regions, *queryCache_);
    for (const HitCandidate& candidate : hits.candidates) {
        if (candidate.part.isBody()) {
            if (const std::optional<ElementID> id = candidate.target.elementID())
                return SelectionPressTarget{*id};
            continue;
        }
        // A handle counts only if it belongs to the captured layout and that layout still
        // describes the current selection; otherwise the search goes on to what lies behind it.
        if (!capturedHandleLayout_ || !(candidate.target == capturedHandleLayout_->target))
            continue;
        const EditorSelection::IDs layoutIDs = capturedHandleLayout_->target.ids();
        if (!(session_.selectedIDs() == layoutIDs))
            continue;
        const std::optional<SelectionPressedHandle> pressed =
            SelectionPolicy::pressedHandle(*candidate.part.handleKind(), *capturedHandleLayout_);
        if (pressed)
            return SelectionPressTarget{SelectionPressTarget::Handle{candidate.target, *pressed}};
    }
    return std::nullopt;
}

bool SelectionGestureSession::press(Point atView, GestureModifiers modifiers, double timestamp,
                                    const ViewportTransform& transform, const SceneSnapshot& snapshot,
                                    const std::optional<SelectionHandleLayout>& handleLayout,
                                    GridSnapContext gridSnapContext) {
    // A press during a live gesture ends that gesture first. Its selection is put back before the
    // capture below, so the new gesture does not take a half-finished marquee or transform
    // selection as its original.
    if (isLive()) {
        (void)cancelTransform();
        applySelection(originalSelection_);
        reset(SelectionGesturePhase::cancelled);
    }
    const std::optional<Point> scenePoint = transform.viewToScene(atView);
    if (!scenePoint) {
        reset(SelectionGesturePhase::idle);
        return false;
    }
    // Must be read before selectPressedElement changes the selection, since cancelling returns to
    // this value.
    originalSelection_ = session_.selectedIDs();
    capturedFocusedGroup_ = session_.focusedGroup();
    originViewPoint_ = atView;
    originScenePoint_ = *scenePoint;
    capturedTransform_ = transform;
    capturedSnapshot_ = snapshot;
    capturedHandleLayout_ = handleLayout;
    capturedGridSnapContext_ = std::move(gridSnapContext);
    hasCrossedThreshold_ = false;
    deferredCollapseIDs_.reset();
    liveModifiers_ = modifiers;
    liveTimestamp_ = timestamp;
    phase_ = SelectionGesturePhase::pointing;

    const std::optional<SelectionPressTarget> target = resolvePressTarget(atView);
    // An empty spot is still an accepted press: a drag from here becomes a marquee, and a release
    // without one clears the selection.
    if (!target)
        return true;
    if (const auto* handle = std::get_if<SelectionPressTarget::Handle>(&target->value)) {
        pressedHandleTarget_ = handle->target;
        // The handles of a multi-selection have no element ID, so this may stay empty. That is why
        // later steps test pressedHandleTarget_ as well before treating a press as empty.
        pressedElementID_ = handle->target.elementID();
        pressedHandle_ = handle->handle;
        setAffordance(ActiveTransformAffordance{handle->target, handle->handle});
        return true;
    }
    pressedElementID_ = std::get<ElementID>(target->value);
    selectPressedElement(*pressedElementID_, modifiers.contains(GestureModifiers::shift()));
    return true;
}

// MARK: drag, modifiers, release, cancel

void SelectionGestureSession::updateThresholdCrossing(Point atView) {
    if (hasCrossedThreshold_ || !originViewPoint_)
        return;
    const double dx = atView.x.value() - originViewPoint_->x.value();
    const double dy = atView.y.value() - originViewPoint_->y.value();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    const double distance = std::hypot(dx, dy);
    hasCrossedThreshold_ = std::isfinite(distance) && distance >= threshold_.viewPoints().value();
}

void SelectionGestureSession::drag(Point toView, GestureModifiers modifiers,
                                   std::optional<double> timestamp) {
    if (!isLive())
        return;
    liveModifiers_ = modifiers;
    if (timestamp)
        liveTimestamp_ = *timestamp;
    // Remembered before the update so that the call which crosses the threshold starts the
    // transform and later calls only update it.
    const bool crossedBefore = hasCrossedThreshold_;
    updateThresholdCrossing(toView);
    if (!pressedElementID_ && !pressedHandleTarget_) {
        // A marquee that cannot be computed for this point is ignored during the drag and the last
        // one stays; only release treats it as a failure.
        if (hasCrossedThreshold_) {
            phase_ = SelectionGesturePhase::marquee;
            (void)updateMarquee(toView);
        }
        return;
    }
    if (!hasCrossedThreshold_)
        return;
    if (!crossedBefore)
        startTransform(modifiers, toView);
    else
        updateTransform(toView);
}

// Resizing, endpoint editing and rotating follow the keys as held now. Otherwise the latched set
// stands and only command is live: latched option and command with shift alone held now gives just
// option.
GestureModifiers SelectionGestureSession::effectiveModifiers() const {
    if (isResizing_ || isEditingEndpoint_ || isRotating_)
        return liveModifiers_;
    GestureModifiers effective = latchedModifiers_.removing(GestureModifiers::command());
    if (liveModifiers_.contains(GestureModifiers::command()))
        effective = effective | GestureModifiers::command();
    return effective;
}

// The keys are recorded even while merely pointing, but only a running transform is redone without
// pointer movement.
void SelectionGestureSession::updateModifiers(GestureModifiers modifiers, std::optional<double> timestamp) {
    if (!isLive())
        return;
    liveModifiers_ = modifiers;
    if (timestamp)
        liveTimestamp_ = *timestamp;
    if (!isTransforming_ || !durableGesture_)
        return;
    if (durableGesture_->isLive())
        durableGesture_->updateModifiers(effectiveModifiers(), liveTimestamp_);
    // Asked again because the call above may have ended the gesture, in which case the original
    // selection has to come back.
    if (durableGesture_->isLive())
        refreshActiveTransformAffordance();
    else
        abandon();
}

void SelectionGestureSession::release(Point atView, GestureModifiers modifiers,
                                      std::optional<double> timestamp) {
    if (!isLive())
        return;
    liveModifiers_ = modifiers;
    if (timestamp)
        liveTimestamp_ = *timestamp;
    // The release point counts as movement, so a press and a distant release with no drag in
    // between still make a marquee.
    updateThresholdCrossing(atView);
    if (!pressedElementID_ && !pressedHandleTarget_) {
        if (!hasCrossedThreshold_) {
            applySelection({});
            reset(SelectionGesturePhase::finalized);
            return;
        }
        phase_ = SelectionGesturePhase::marquee;
        // The marquee is computed once more at the release point, so the final selection matches
        // where the pointer was let go.
        if (updateMarquee(atView)) {
            reset(SelectionGesturePhase::finalized);
            return;
        }
        applySelection(originalSelection_);
        reset(SelectionGesturePhase::cancelled);
        return;
    }
    if (isTransforming_) {
        if (!durableGesture_) {
            isTransforming_ = false;
            applySelection(originalSelection_);
            reset(SelectionGesturePhase::cancelled);
            return;
        }
        if (!capturedTransform_) {
            abandon();
            return;
        }
        // The durable gesture clears its provider as it ends; the resize pointers die with it.
        resizeProvider_ = nullptr;
        groupResizeProvider_ = nullptr;
        durableGesture_->end(atView, *capturedTransform_, effectiveModifiers(), liveTimestamp_);
        // Any phase other than cancelled keeps the selection as the gesture left it; a cancelled
        // one goes back to the original.
        if (durableGesture_->phase() != GesturePhase::cancelled) {
            reset(SelectionGesturePhase::finalized);
            return;
        }
        abandon();
        return;
    }
    // A plain click on an already selected element now reduces the selection to its group. After a
    // crossing the larger selection is kept.
    if (deferredCollapseIDs_ && !hasCrossedThreshold_)
        applySelection(*deferredCollapseIDs_);
    reset(SelectionGesturePhase::finalized);
}

// Returns true when nothing is running. False means the durable gesture declined to cancel, and
// isTransforming_ then stays set.
bool SelectionGestureSession::cancelTransform() {
    if (!isTransforming_)
        return true;
    if (durableGesture_ && !durableGesture_->cancel())
        return false;
    isTransforming_ = false;
    return true;
}

// Ends the gesture after a failure, restoring the selection whatever cancelTransform answers,
// whereas cancel stops there and leaves the gesture live.
void SelectionGestureSession::abandon() {
    (void)cancelTransform();
    applySelection(originalSelection_);
    reset(SelectionGesturePhase::cancelled);
}

bool SelectionGestureSession::cancel() {
    if (!isLive())
        return true;
    if (!cancelTransform())
        return false;
    applySelection(originalSelection_);
    reset(SelectionGesturePhase::cancelled);
    return true;
}

// MARK: marquee

bool SelectionGestureSession::updateMarquee(Point atView) {
    if (!capturedTransform_ || !capturedSnapshot_ || !originScenePoint_)
        return false;
    const std::optional<Point> current = capturedTransform_->viewToScene(atView);
    if (!current)
        return false;
    const std::optional<MarqueeSelection> marquee = MarqueeSelection::make(*originScenePoint_, *current);
    if (!marquee)
        return false;
    const std::optional<Scalar> tolerance =
        MarqueeSelector::tolerance(capturedTransform_->viewport().zoom().value());
    if (!tolerance)
        return false;
    std::vector<std::size_t> positions =
        MarqueeSelector::selectedPositions(*capturedSnapshot_, *marquee, tolerance->value(), *queryCache_);
    // The selection is written only when the hit positions differ from the last update. The
    // optional starts empty, so the first update applies even an empty result and thereby clears
    // the earlier selection.
    if (!marqueePositions_ || *marqueePositions_ != positions) {
        EditorSelection::IDs ids;
        ids.reserve(positions.size());
        for (std::size_t position : positions)
            ids.insert(capturedSnapshot_->elements[position].id());
        applySelection(expandedToGroups(ids));
        marqueePositions_ = std::move(positions);
    }
    setMarquee(*marquee);
    return true;
}

void SelectionGestureSession::setMarquee(std::optional<MarqueeSelection> marquee) {
    if (marquee == marquee_)
        return;
    // Stored before the callback runs, so a listener that asks the session sees the new value.
    // Equal values are not reported.
    marquee_ = std::move(marquee);
    if (onMarqueeChange_)
        onMarqueeChange_(marquee_);
}

// MARK: transforms

void SelectionGestureSession::setAffordance(std::optional<ActiveTransformAffordance> affordance) {
    if (affordance == affordance_)
        return;
    affordance_ = std::move(affordance);
    if (onActiveTransformChange_)
        onActiveTransformChange_(affordance_);
}

std::optional<SelectionBoxHandleKind> SelectionGestureSession::activeResizeHandle() const {
    const GestureDraftProvider* running = durableGesture_ ? durableGesture_->provider() : nullptr;
    // The resize pointers are not owned. Each is dereferenced only while it equals the provider
    // the durable gesture is running, so a pointer to an ended provider is not followed.
    if (resizeProvider_ != nullptr && running == resizeProvider_)
        return resizeProvider_->effectiveHandle();
    if (groupResizeProvider_ != nullptr && running == groupResizeProvider_)
        return groupResizeProvider_->handle();
    if (pressedHandle_)
        return pressedHandle_->boxKind();
    return std::nullopt;
}

void SelectionGestureSession::refreshActiveTransformAffordance() {
    const GestureDraftProvider* running = durableGesture_ ? durableGesture_->provider() : nullptr;
    std::optional<SelectionBoxHandleKind> handle;
    if (resizeProvider_ != nullptr && running == resizeProvider_)
        handle = resizeProvider_->effectiveHandle();
    else if (groupResizeProvider_ != nullptr && running == groupResizeProvider_)
        handle = groupResizeProvider_->handle();
    // Translations, rotations and endpoint edits have no resize handle here, so their affordance
    // stays as the press set it.
    if (!handle || !pressedHandleTarget_)
        return;
    setAffordance(ActiveTransformAffordance{*pressedHandleTarget_, SelectionPressedHandle::box(*handle)});
}

void SelectionGestureSession::startTransform(GestureModifiers modifiers, Point atView) {
    // A press on an element's body moves it. If the move does not start, the session stays live
    // with its selection, unlike a handle drag that fails to start, which is abandoned below.
    if (!pressedHandle_) {
        startTranslation(modifiers);
        if (isTransforming_)
            updateTransform(atView);
        return;
    }
    // A target without a single element ID is the common frame of a multi-selection. Box and
    // rotation handles have a variant for it; a linear endpoint does not, so started stays false.
    const bool onSelection = pressedHandleTarget_ && !pressedHandleTarget_->elementID();
    bool started = false;
    if (pressedHandle_->boxKind())
        started = onSelection ? startGroupResize(modifiers) : startResize(modifiers);
    else if (pressedHandle_->isRotation())
        started = onSelection ? startGroupRotation(modifiers) : startRotation(modifiers);
    else if (pressedHandle_->linearEndpoint() && !onSelection)
        started = startEndpointEdit(modifiers);
    if (!started) {
        abandon();
        return;
    }
    // Feeds in the point that crossed the threshold at once, so the first preview does not wait
    // for another move.
    updateTransform(atView);
}

void SelectionGestureSession::updateTransform(Point atView) {
    if (!isTransforming_ || !durableGesture_ || !capturedTransform_)
        return;
    if (durableGesture_->isLive())
        durableGesture_->drag(atView, *capturedTransform_, effectiveModifiers(), liveTimestamp_);
    // The drag may have ended the gesture, so liveness is checked again before the affordance is
    // refreshed.
    if (durableGesture_->isLive()) {
        refreshActiveTransformAffordance();
        return;
    }
    abandon();
}

// MARK: reset

void SelectionGestureSession::reset(SelectionGesturePhase phase) {
    phase_ = phase;
    setMarquee(std::nullopt);
    setAffordance(std::nullopt);
    pressedElementID_.reset();
    originViewPoint_.reset();
    originScenePoint_.reset();
    capturedTransform_.reset();
    capturedSnapshot_.reset();
    capturedHandleLayout_.reset();
    deferredCollapseIDs_.reset();
    capturedFocusedGroup_.reset();
    pressedHandleTarget_.reset();
    pressedHandle_.reset();
    // Only the borrowed pointers are dropped; the providers themselves belong to the durable
    // gesture.
    resizeProvider_ = nullptr;
    groupResizeProvider_ = nullptr;
    capturedGridSnapContext_ = GridSnapContext::disabled();
    hasCrossedThreshold_ = false;
    isTransforming_ = false;
    isDuplicating_ = false;
    isResizing_ = false;
    isEditingEndpoint_ = false;
    isRotating_ = false;
    originalSelection_.clear();
    latchedModifiers_ = {};
    liveModifiers_ = {};
    marqueePositions_.reset();
}

} // namespace vantiro
