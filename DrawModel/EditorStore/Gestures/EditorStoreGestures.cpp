// The live-gesture operations of the editor store.
#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"
#include "DrawModel/EditorStore/Delta/SceneDeltaApplication.hpp"
#include "DrawModel/EditorStore/Gestures/GestureRepairs.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <utility>

namespace vantiro {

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

    gesture_ = GestureSession{id, label, committedRevision_, std::move(baselines), std::nullopt};
    return {};
}

std::expected<EditorStore::StateMap, GestureError>
EditorStore::validateGestureStates(const std::vector<ElementState>& states, GestureID id) const {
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
    return byID;
}

std::expected<void, GestureOperationError> EditorStore::updateGesture(GestureID id,
                                                                      std::vector<ElementState> states) {
    thread_.check();
    if (auto done = validateGestureStates(states, id); !done)
        return std::unexpected(std::move(done.error()));
    const StoreRevision preview = VANTIRO_TRY(following(previewRevision_));

    const GestureRepairs::Context context{scene_, committedLinkage(), providers_};
    if (auto done = GestureRepairs::collectDependents(states, context); !done)
        return std::unexpected(std::move(done.error()));
    GestureRepairs::UnchangedFollowers unchanged;
    if (auto done = GestureRepairs::repairArrowBindings(states, unchanged, context); !done)
        return std::unexpected(std::move(done.error()));
    if (auto done = GestureRepairs::repairBoundText(states, unchanged, context); !done)
        return std::unexpected(std::move(done.error()));

    gesture_->preview = GesturePreview{id, gesture_->label, std::move(states)};
    previewRevision_ = preview;
    notify({EditorStoreEvent::gesturePreviewChanged(preview)});
    return {};
}

std::expected<std::optional<HistoryTransactionID>, GestureOperationError>
EditorStore::commitGesture(GestureID id, std::vector<ElementState> states) {
    thread_.check();
    StateMap afterStates = VANTIRO_TRY(validateGestureStates(states, id));
    const GestureSession& session = *gesture_;

    std::vector<ElementID> targetIDs;
    targetIDs.reserve(session.baselines.size());
    for (const auto& entry : session.baselines)
        targetIDs.push_back(entry.first);
    std::sort(targetIDs.begin(), targetIDs.end());
    std::vector<ElementChange> targetChanges;
    targetChanges.reserve(targetIDs.size());
    for (const ElementID& targetID : targetIDs) {
        const auto after = afterStates.find(targetID);
        if (after == afterStates.end())
            return std::unexpected(GestureError::targetSetMismatch());
        targetChanges.push_back(
            VANTIRO_TRY(ElementChange::make(targetID, session.baselines.at(targetID).state, after->second)));
    }

    // Recomputed from the final states: the last preview is not reused.
    GestureRepairs::ChangeList changes(std::move(targetChanges));
    const GestureRepairs::ResultingPositions positions(afterStates, scene_);
    const GestureRepairs::Context context{scene_, committedLinkage(), providers_};
    if (auto done = GestureRepairs::collectDependents(changes, afterStates, positions, context); !done)
        return std::unexpected(std::move(done.error()));
    if (auto done = GestureRepairs::repairArrowBindings(changes, afterStates, positions, context); !done)
        return std::unexpected(std::move(done.error()));
    if (auto done = GestureRepairs::repairBoundText(changes, afterStates, positions, context); !done)
        return std::unexpected(std::move(done.error()));
    SceneDelta delta = VANTIRO_TRY(SceneDelta::make(std::move(changes).takeChanges(), {}, std::nullopt));

    if (delta.isEmpty()) {
        if (auto done = endGestureSession(); !done)
            return std::unexpected(std::move(done.error()));
        return std::nullopt;
    }

    const StoreRevision committed = VANTIRO_TRY(following(committedRevision_));
    const StoreRevision durable = VANTIRO_TRY(following(durableRevision_));
    std::optional<StoreRevision> preview;
    if (session.preview)
        preview = VANTIRO_TRY(following(previewRevision_));
    SceneDeltaApplication application =
        VANTIRO_TRY(delta.apply(scene_, SceneDeltaApplicationMode::original, providers_));
    const HistoryTransactionID transactionID = VANTIRO_TRY(nextTransactionID());

    const std::string label = session.label;
    nextTransactionRawValue_ = transactionID.rawValue;
    const std::vector<HistoryTransactionID> pruned =
        history_.record(HistoryTransaction{transactionID, label, std::move(application.appliedDelta)});
    installCommittedScene(std::move(application.scene));
    gesture_.reset();
    committedRevision_ = committed;
    durableRevision_ = durable;

    std::vector<EditorStoreEvent> events{EditorStoreEvent::committedSceneChanged(committed)};
    if (preview) {
        previewRevision_ = *preview;
        events.push_back(EditorStoreEvent::gesturePreviewChanged(*preview));
    }
    events.push_back(EditorStoreEvent::durableDocumentChanged(durable, label));
    events.push_back(EditorStoreEvent::historyChanged(
        HistoryChange{HistoryChangeReason::committed(HistoryEntrySummary{transactionID, label}),
                      history_.state(), static_cast<std::int64_t>(pruned.size())}));
    notify(events);
    return transactionID;
}

std::expected<void, GestureOperationError> EditorStore::cancelGesture(GestureID id) {
    thread_.check();
    if (!gesture_)
        return std::unexpected(GestureError::noActiveGesture());
    if (gesture_->id != id)
        return std::unexpected(GestureError::gestureIDMismatch(gesture_->id, id));
    if (auto done = endGestureSession(); !done)
        return std::unexpected(std::move(done.error()));
    return {};
}

std::expected<void, EditorStoreError> EditorStore::endGestureSession() {
    std::optional<StoreRevision> preview;
    if (gesture_->preview)
        preview = VANTIRO_TRY(following(previewRevision_));
    gesture_.reset();
    if (preview) {
        previewRevision_ = *preview;
        notify({EditorStoreEvent::gesturePreviewChanged(*preview)});
    }
    return {};
}

} // namespace vantiro
