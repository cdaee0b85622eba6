#include "DrawModel/EditorStore/Store/EditorStore.hpp"

#include "DrawModel/EditorStore/Delta/SceneDeltaApplication.hpp"
#include "Platform/Expected.hpp"

#include <limits>
#include <utility>
#include <variant>

namespace vantiro {

EditorStore::EditorStore(Scene scene, ElementProviders providers, HistoryLimits historyLimits)
    : EditorStore(std::move(scene), std::move(providers), SceneHistory(historyLimits)) {}

EditorStore::EditorStore(Scene scene, ElementProviders providers, SceneHistory history)
    : scene_(std::move(scene)), providers_(std::move(providers)), history_(std::move(history)) {}

std::optional<GesturePreview> EditorStore::gesturePreview() const {
    thread_.check();
    if (!gesture_)
        return std::nullopt;
    return gesture_->preview;
}

EditorStoreObserverID EditorStore::addObserver(EditorStoreObserver observer) {
    thread_.check();
    return observers_.add(std::move(observer));
}

void EditorStore::removeObserver(EditorStoreObserverID id) {
    thread_.check();
    observers_.remove(id);
}

void EditorStore::notify(const std::vector<EditorStoreEvent>& events) const {
    observers_.deliver(events);
}

std::expected<StoreRevision, EditorStoreError> EditorStore::following(StoreRevision revision) {
    const std::optional<StoreRevision> next = revision.next();
    if (!next)
        return std::unexpected(EditorStoreError::revisionOverflow);
    return *next;
}

std::expected<HistoryTransactionID, EditorStoreError> EditorStore::nextTransactionID() const {
    if (nextTransactionRawValue_ == std::numeric_limits<std::uint64_t>::max())
        return std::unexpected(EditorStoreError::transactionIDOverflow);
    return HistoryTransactionID{nextTransactionRawValue_ + 1};
}

const SceneLinkage& EditorStore::committedLinkage() {
    if (!committedLinkageCache_) {
        committedLinkageCache_.emplace(scene_.snapshot());
        ++committedLinkageBuilds_;
    }
    return *committedLinkageCache_;
}

void EditorStore::installCommittedScene(Scene scene) {
    scene_ = std::move(scene);
    committedLinkageCache_.reset();
}

std::expected<std::optional<HistoryTransactionID>, PerformError>
EditorStore::perform(const std::string& label, TransactionCapture capture, const TransactionBody& body) {
    thread_.check();
    if (gesture_)
        return std::unexpected(GestureError::editDuringGesture());
    if (label.empty())
        return std::unexpected(EditorStoreError::emptyLabel);

    SceneTransaction transaction(scene_, providers_);
    if (std::expected<void, SceneTransactionError> edited = body(transaction); !edited)
        return std::unexpected(PerformError(edited.error()));
    std::expected<SceneTransactionResult, SceneTransactionError> committedTransaction =
        std::move(transaction).commit();
    if (!committedTransaction)
        return std::unexpected(PerformError(committedTransaction.error()));
    SceneTransactionResult& result = *committedTransaction;
    if (result.delta.isEmpty())
        return std::nullopt;

    const StoreRevision committed = VANTIRO_TRY(following(committedRevision_));
    if (capture == TransactionCapture::never) {
        installCommittedScene(std::move(result.scene));
        committedRevision_ = committed;
        history_.removeAll();
        notify({EditorStoreEvent::committedSceneChanged(committed), EditorStoreEvent::historyReset()});
        return std::nullopt;
    }

    const StoreRevision durable = VANTIRO_TRY(following(durableRevision_));
    const HistoryTransactionID id = VANTIRO_TRY(nextTransactionID());

    nextTransactionRawValue_ = id.rawValue;
    const std::vector<HistoryTransactionID> pruned =
        history_.record(HistoryTransaction{id, label, std::move(result.delta)});
    installCommittedScene(std::move(result.scene));
    committedRevision_ = committed;
    durableRevision_ = durable;

    notify({
        EditorStoreEvent::committedSceneChanged(committed),
        EditorStoreEvent::durableDocumentChanged(durable, label),
        EditorStoreEvent::historyChanged(
            HistoryChange{HistoryChangeReason::committed(HistoryEntrySummary{id, label}), history_.state(),
                          static_cast<std::int64_t>(pruned.size())}),
    });
    return id;
}

std::expected<void, UndoRedoError> EditorStore::undo(std::optional<HistoryTransactionID> expecting) {
    return replay(HistoryDirection::undo, expecting);
}

std::expected<void, UndoRedoError> EditorStore::redo(std::optional<HistoryTransactionID> expecting) {
    return replay(HistoryDirection::redo, expecting);
}

std::expected<void, UndoRedoError> EditorStore::replay(HistoryDirection direction,
                                                       std::optional<HistoryTransactionID> expecting) {
    thread_.check();
    if (gesture_)
        return std::unexpected(HistoryError::activeGesture());
    const bool undoing = direction == HistoryDirection::undo;
    const std::vector<HistoryTransaction>& entries =
        undoing ? history_.undoEntries() : history_.redoEntries();
    if (entries.empty())
        return std::unexpected(HistoryError::unavailable(direction));
    const HistoryTransaction& top = entries.back();
    if (expecting && *expecting != top.id)
        return std::unexpected(HistoryError::unexpectedTransaction(*expecting, top.id));
    const StoreRevision committed = VANTIRO_TRY(following(committedRevision_));
    const StoreRevision durable = VANTIRO_TRY(following(durableRevision_));

    std::expected<SceneDeltaApplication, SceneDeltaError> application =
        (undoing ? top.delta.inverted() : top.delta)
            .apply(scene_, SceneDeltaApplicationMode::historyReplay, providers_);
    if (!application)
        return resetHistoryAfterDivergence(std::move(application.error()));

    // The entry moves to the other stack as the step actually replayed, with the stamps it gave.
    const HistoryEntrySummary summary{top.id, top.label};
    HistoryTransaction moved{top.id, top.label,
                             undoing ? application->appliedDelta.inverted()
                                     : std::move(application->appliedDelta)};
    installCommittedScene(std::move(application->scene));
    if (undoing)
        history_.popUndo(summary.id, std::move(moved));
    else
        history_.popRedo(summary.id, std::move(moved));
    committedRevision_ = committed;
    durableRevision_ = durable;

    notify({
        EditorStoreEvent::committedSceneChanged(committed),
        EditorStoreEvent::durableDocumentChanged(durable, summary.label),
        EditorStoreEvent::historyChanged(HistoryChange{undoing ? HistoryChangeReason::undone(summary)
                                                               : HistoryChangeReason::redone(summary),
                                                       history_.state(), 0}),
    });
    return {};
}

std::expected<void, UndoRedoError> EditorStore::resetHistoryAfterDivergence(SceneDeltaError error) {
    // Only a version at its ceiling stopped the replay: the entries still fit the scene, so keep them.
    if (std::holds_alternative<SceneDeltaError::MetadataOverflow>(error.value))
        return std::unexpected(HistoryError::applicationFailed(std::move(error)));
    history_.removeAll();
    notify({EditorStoreEvent::historyReset()});
    return std::unexpected(HistoryError::diverged(std::move(error)));
}

std::expected<void, EditorStoreError> EditorStore::replaceScene(Scene scene) {
    thread_.check();
    const StoreRevision committed = VANTIRO_TRY(following(committedRevision_));
    std::optional<StoreRevision> preview;
    if (gesture_ && gesture_->preview)
        preview = VANTIRO_TRY(following(previewRevision_));

    installCommittedScene(std::move(scene));
    gesture_.reset();
    history_.removeAll();
    committedRevision_ = committed;
    std::vector<EditorStoreEvent> events;
    if (preview) {
        previewRevision_ = *preview;
        events.push_back(EditorStoreEvent::gesturePreviewChanged(*preview));
    }
    events.push_back(EditorStoreEvent::committedSceneChanged(committed));
    events.push_back(EditorStoreEvent::historyReset());
    notify(events);
    return {};
}

} // namespace vantiro
