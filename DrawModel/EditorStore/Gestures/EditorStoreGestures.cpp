// The live-gesture operations of the editor store.
#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"
#include "DrawModel/EditorStore/Delta/SceneDeltaApplication.hpp"
#include "DrawModel/EditorStore/Gestures/detail/GestureRepairs.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "DrawModel/EditorStore/detail/StorableChanges.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <utility>

namespace vantiro {

// Everything is checked and collected in locals, and gesture_ is assigned last, so a refused start
// leaves the store without a gesture.
std::expected<void, GestureError> EditorStore::beginGesture(GestureID id, const std::string& label,
                                                            const std::vector<GestureTarget>& targets) {
    thread_.check();
    if (gesture_)
        return std::unexpected(GestureError::gestureAlreadyActive());
    // Not trimmed: a label of blanks is a label.
    if (label.empty())
        return std::unexpected(GestureError::emptyLabel());
    if (targets.empty())
        return std::unexpected(GestureError::emptyTargets());

    std::unordered_map<ElementID, GestureSession::Baseline> baselines;
    baselines.reserve(targets.size());
    for (const GestureTarget& target : targets) {
        if (baselines.contains(target.id))
            return std::unexpected(GestureError::duplicateTarget(target.id));
        // The position index covers deleted elements too: a deleted element is a valid existing target.
        const std::optional<std::size_t> position = scene_.position(target.id);
        // An insertion keeps this empty state. The commit passes it on as the missing before side,
        // which makes the change an insertion.
        GestureSession::Baseline baseline{target, std::nullopt};
        if (target.kind == GestureTarget::Kind::existing) {
            if (!position)
                return std::unexpected(GestureError::unknownExistingTarget(target.id));
            baseline.state =
                ElementState{scene_.snapshot().elements[*position], static_cast<std::int64_t>(*position)};
        } else if (position) {
            return std::unexpected(GestureError::insertionTargetAlreadyExists(target.id));
        }
        baselines.emplace(target.id, std::move(baseline));
    }

    // The committed revision is kept with the baselines so that a later update or commit can tell
    // whether they still describe the scene.
    gesture_ = GestureSession{id, label, committedRevision_, std::move(baselines), std::nullopt};
    return {};
}

// Shared by updates and commits. The session in the result is the live one held by gesture_, not a
// copy, so it must not be used after gesture_ is reset.
std::expected<EditorStore::CheckedGesture, GestureError>
EditorStore::validateGestureStates(const std::vector<ElementState>& states, GestureID id) {
    if (!gesture_)
        return std::unexpected(GestureError::noActiveGesture());
    if (gesture_->id != id)
        return std::unexpected(GestureError::gestureIDMismatch(gesture_->id, id));

    // Exactly one state per target, existing or inserted, and nothing else.
    StateMap byID;
    byID.reserve(states.size());
    for (const ElementState& state : states)
        if (!byID.emplace(state.element.id(), state).second)
            return std::unexpected(GestureError::targetSetMismatch());
    // Identifiers in byID are distinct, so equal sizes plus the lookup below prove the sets equal.
    // With targets A and B, the states A alone fail here (1 against 2), while A and C pass here
    // and fail on C.
    if (byID.size() != gesture_->baselines.size())
        return std::unexpected(GestureError::targetSetMismatch());
    for (const auto& entry : byID)
        if (!gesture_->baselines.contains(entry.first))
            return std::unexpected(GestureError::targetSetMismatch());

    // No upper bound here: the application of the commit judges positions beyond the element count.
    for (const ElementState& state : states)
        if (state.position < 0)
            return std::unexpected(GestureError::invalidPosition(state.element.id(), state.position));

    if (committedRevision_ != gesture_->committedRevision)
        return std::unexpected(GestureError::baselineChanged());
    return CheckedGesture{*gesture_, std::move(byID)};
}

// Nothing is stored until every step that can fail has passed. The scene itself is not touched:
// the states live only in the session's preview.
std::expected<void, GestureOperationError> EditorStore::updateGesture(GestureID id,
                                                                      std::vector<ElementState> states) {
    thread_.check();
    GestureSession& session = VANTIRO_TRY(validateGestureStates(states, id)).session;
    const StoreRevision preview = VANTIRO_TRY(following(previewRevision_));
    VANTIRO_TRY(GestureRepairs::repairPreview(states, {scene_, committedLinkage(), providers_}));
    // The last preview stays: the driver may go on from it or commit it.
    if (detail::StorableChanges::leaveTheRange(states, scene_))
        return std::unexpected(ElementMutationError::outsideStorableRange);

    session.preview = GesturePreview{id, session.label, std::move(states)};
    // Stored before the notification, so that a listener reading the store finds the revision the
    // event carries.
    previewRevision_ = preview;
    notify({EditorStoreEvent::gesturePreviewChanged(preview)});
    return {};
}

// Returns the identifier of the recorded step, or nothing when the gesture changed nothing.
std::expected<std::optional<HistoryTransactionID>, GestureOperationError>
EditorStore::commitGesture(GestureID id, std::vector<ElementState> states) {
    thread_.check();
    auto [session, afterStates] = VANTIRO_TRY(validateGestureStates(states, id));

    std::vector<ElementID> targetIDs;
    targetIDs.reserve(session.baselines.size());
    for (const auto& entry : session.baselines)
        targetIDs.push_back(entry.first);
    // The baselines sit in a hash map without a fixed order; sorting gives the repair its changes
    // in a repeatable one. SceneDelta::make later sorts by position.
    std::sort(targetIDs.begin(), targetIDs.end());
    std::vector<ElementChange> targetChanges;
    targetChanges.reserve(targetIDs.size());
    for (const ElementID& targetID : targetIDs) {
        const auto after = afterStates.find(targetID);
        if (after == afterStates.end())
            return std::unexpected(GestureError::targetSetMismatch());
        // The before side is the state from the start of the gesture, never a preview. An element
        // that began at position 2, was previewed at 3 and is committed at 4 gives one change from
        // 2 to 4.
        targetChanges.push_back(
            VANTIRO_TRY(ElementChange::make(targetID, session.baselines.at(targetID).state, after->second)));
    }

    // Recomputed from the final states: the last preview is not reused.
    GestureRepairs::ChangeList changes(std::move(targetChanges));
    const GestureRepairs::ResultingPositions positions(afterStates, scene_);
    VANTIRO_TRY(GestureRepairs::repairCommit(changes, afterStates, positions,
                                             {scene_, committedLinkage(), providers_}));
    SceneDelta delta = VANTIRO_TRY(SceneDelta::make(std::move(changes).takeChanges(), {}, std::nullopt));
    // The gesture stays live, its last preview with it.
    if (detail::StorableChanges::leaveTheRange(delta.elementChanges()))
        return std::unexpected(ElementMutationError::outsideStorableRange);

    // make has dropped the no-ops, so an element brought back to its starting state can leave
    // nothing to record. The session then ends without a history step.
    if (delta.isEmpty()) {
        VANTIRO_TRY(endGestureSession(session));
        return std::nullopt;
    }
    const RaisedRevisions revisions = VANTIRO_TRY(raisedRevisions(true));
    // Works on a copy of scene_, so a failure here or in the next step leaves the scene as it was.
    // Positions past the end are refused here: replacing one of 3 elements allows slots 0 to 2,
    // inserting one allows 0 to 3.
    SceneDeltaApplication application =
        VANTIRO_TRY(delta.apply(scene_, SceneDeltaApplicationMode::original, providers_));
    const HistoryTransactionID transactionID = VANTIRO_TRY(nextTransactionID());
    // The applied delta is recorded rather than the one built above, because the key repair may
    // have re-keyed elements that were not targets, and undo must restore those too.
    landStep(revisions, std::move(application.scene), HistoryMove::record,
             HistoryTransaction{transactionID, session.label, std::move(application.appliedDelta)});
    return transactionID;
}

// Previews never reached the scene, so there is nothing to roll back. The committed revision is
// not compared, so a gesture whose baselines are outdated can still be cancelled.
std::expected<void, GestureOperationError> EditorStore::cancelGesture(GestureID id) {
    thread_.check();
    if (!gesture_)
        return std::unexpected(GestureError::noActiveGesture());
    if (gesture_->id != id)
        return std::unexpected(GestureError::gestureIDMismatch(gesture_->id, id));
    VANTIRO_TRY(endGestureSession(*gesture_));
    return {};
}

// The session passed in is the one gesture_ holds, so its preview is looked at before the reset
// destroys it. The next revision is also obtained first: if that fails, the gesture stays live.
// Without a preview there is nothing to withdraw, and neither the revision nor the listeners are
// touched.
std::expected<void, EditorStoreError> EditorStore::endGestureSession(const GestureSession& session) {
    std::optional<StoreRevision> preview;
    if (session.preview)
        preview = VANTIRO_TRY(following(previewRevision_));
    gesture_.reset();
    if (preview) {
        previewRevision_ = *preview;
        notify({EditorStoreEvent::gesturePreviewChanged(*preview)});
    }
    return {};
}

} // namespace vantiro
