/*
 * Carries out edits, undo and redo, and whole-scene replacements in two phases. The first phase
 * works out a new scene, the raised revisions and, for a recorded edit, an identifier, and it can
 * still return an error. The second is landStep or landWithoutHistory, which return no error: they
 * store the results, end a gesture and notify last. Between the phases the results travel as plain
 * values, so the members keep their old state until landing. A diverged replay is the exception,
 * as it empties the history and still reports an error.
 */
#include "DrawModel/EditorStore/Store/EditorStore.hpp"

#include "DrawModel/EditorStore/Delta/SceneDeltaApplication.hpp"
#include "Platform/Expected.hpp"

#include <limits>
#include <utility>
#include <variant>

namespace vantiro {

EditorStore::EditorStore(Scene scene, ElementProviders providers, HistoryLimits historyLimits)
    : EditorStore(std::move(scene), std::move(providers), SceneHistory(historyLimits)) {}

// The other constructor delegates here. thread_ is built by default, so the thread running this
// constructor becomes the owner.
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

// Delivery is synchronous, so callers notify only after their members are final. When an observer
// calls back into the store, the inner operation's events are delivered in full before the rest of
// the outer list, and later outer events can then carry lower revisions than those already heard.
void EditorStore::notify(const std::vector<EditorStoreEvent>& events) const {
    observers_.deliver(events);
}

std::expected<StoreRevision, EditorStoreError> EditorStore::following(StoreRevision revision) {
    const std::optional<StoreRevision> next = revision.next();
    if (!next)
        return std::unexpected(EditorStoreError::revisionOverflow);
    return *next;
}

// Computes without assigning. With committed 7, durable 3 and a published preview at 5, true gives
// 8, 4 and 6; without a published preview, false gives 8, 3 and none.
std::expected<EditorStore::RaisedRevisions, EditorStoreError>
EditorStore::raisedRevisions(bool durable) const {
    RaisedRevisions raised{VANTIRO_TRY(following(committedRevision_)), durableRevision_, std::nullopt};
    if (durable)
        raised.durable = VANTIRO_TRY(following(durableRevision_));
    if (gesture_ && gesture_->preview)
        raised.preview = VANTIRO_TRY(following(previewRevision_));
    return raised;
}

// The counter does not move here; landStep stores the new number once the entry is recorded, so a
// refused edit uses none up.
std::expected<HistoryTransactionID, EditorStoreError> EditorStore::nextTransactionID() const {
    if (nextTransactionRawValue_ == std::numeric_limits<std::uint64_t>::max())
        return std::unexpected(EditorStoreError::transactionIDOverflow);
    return HistoryTransactionID{nextTransactionRawValue_ + 1};
}

// The reference points into the cache, which installCommittedScene empties, so don't keep it
// across a change of the scene.
const SceneLinkage& EditorStore::committedLinkage() {
    if (!committedLinkageCache_) {
        committedLinkageCache_.emplace(scene_.snapshot());
        ++committedLinkageBuilds_;
    }
    return *committedLinkageCache_;
}

void EditorStore::installCommittedScene(Scene scene) {
    scene_ = std::move(scene);
    // Without this reset, committedLinkage would go on describing the scene just replaced.
    committedLinkageCache_.reset();
}

void EditorStore::landStep(const RaisedRevisions& revisions, Scene scene, HistoryMove move,
                           HistoryTransaction entry) {
    // The switch moves entry away, while the pops and the events still need its identifier and
    // label.
    const HistoryEntrySummary summary{entry.id, entry.label};
    std::int64_t pruned = 0;
    switch (move) {
    case HistoryMove::record:
        // Only a new entry advances the counter. If undo did this too, undoing entries 2 and 1
        // would set it back to 1, and the next edit would be given 2 again.
        nextTransactionRawValue_ = entry.id.rawValue;
        pruned = static_cast<std::int64_t>(history_.record(std::move(entry)).size());
        break;
    case HistoryMove::undo:
        history_.popUndo(summary.id, std::move(entry));
        break;
    case HistoryMove::redo:
        history_.popRedo(summary.id, std::move(entry));
        break;
    }
    installCommittedScene(std::move(scene));
    // revisions.preview was worked out while the gesture still existed; after this reset, its
    // presence is the only sign that a preview had been published.
    gesture_.reset();
    committedRevision_ = revisions.committed;
    durableRevision_ = revisions.durable;

    std::vector<EditorStoreEvent> events;
    events.reserve(4);
    events.push_back(EditorStoreEvent::committedSceneChanged(committedRevision_));
    if (revisions.preview) {
        previewRevision_ = *revisions.preview;
        events.push_back(EditorStoreEvent::gesturePreviewChanged(previewRevision_));
    }
    events.push_back(EditorStoreEvent::durableDocumentChanged(durableRevision_, summary.label));
    const HistoryChangeReason reason = move == HistoryMove::record ? HistoryChangeReason::committed(summary)
                                       : move == HistoryMove::undo ? HistoryChangeReason::undone(summary)
                                                                   : HistoryChangeReason::redone(summary);
    // The state is read after the stacks have changed, so observers get the history as it now
    // stands. For undo and redo, pruned stays 0.
    events.push_back(EditorStoreEvent::historyChanged(HistoryChange{reason, history_.state(), pruned}));
    notify(events);
}

void EditorStore::landWithoutHistory(const RaisedRevisions& revisions, Scene scene) {
    installCommittedScene(std::move(scene));
    gesture_.reset();
    history_.removeAll();
    // revisions.durable is not used: both callers pass false to raisedRevisions, which hands that
    // count back unchanged.
    committedRevision_ = revisions.committed;
    std::vector<EditorStoreEvent> events;
    events.reserve(3);
    // Here the preview event comes before the committed scene event, the reverse of landStep.
    if (revisions.preview) {
        previewRevision_ = *revisions.preview;
        events.push_back(EditorStoreEvent::gesturePreviewChanged(previewRevision_));
    }
    events.push_back(EditorStoreEvent::committedSceneChanged(committedRevision_));
    events.push_back(EditorStoreEvent::historyReset());
    notify(events);
}

std::expected<std::optional<HistoryTransactionID>, PerformError>
EditorStore::perform(const std::string& label, TransactionCapture capture, const TransactionBody& body) {
    thread_.check();
    if (gesture_)
        return std::unexpected(GestureError::editDuringGesture());
    if (label.empty())
        return std::unexpected(EditorStoreError::emptyLabel);

    SceneTransaction transaction(scene_, providers_);
    VANTIRO_TRY(body(transaction));
    SceneTransactionResult result = VANTIRO_TRY(std::move(transaction).commit());
    // An edit without effect succeeds before any counter is consulted: no revision rises, no event
    // is sent, and the history stays even when the capture is never.
    if (result.delta.isEmpty())
        return std::nullopt;

    const bool recorded = capture == TransactionCapture::immediate;
    const RaisedRevisions revisions = VANTIRO_TRY(raisedRevisions(recorded));
    if (!recorded) {
        landWithoutHistory(revisions, std::move(result.scene));
        return std::nullopt;
    }
    // This is the last check that can fail, and it applies only to recorded edits; one without
    // history needs no identifier.
    const HistoryTransactionID id = VANTIRO_TRY(nextTransactionID());
    landStep(revisions, std::move(result.scene), HistoryMove::record,
             HistoryTransaction{id, label, std::move(result.delta)});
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
    // With no expectation, whatever is on top is replayed. Expecting 4 while 5 is on top returns
    // both numbers and changes nothing.
    if (expecting && *expecting != top.id)
        return std::unexpected(HistoryError::unexpectedTransaction(*expecting, top.id));
    // An undo raises the durable revision as an edit does, from 3 to 4, say, and not back to 2.
    // Checking before the delta is applied keeps an overflow from being taken for a divergence.
    const RaisedRevisions revisions = VANTIRO_TRY(raisedRevisions(true));

    // The entry moves to the other stack as the step actually replayed, with the stamps it gave, in the
    // direction the next step replays it: an undo replays the entry turned around and keeps what redoes
    // it, a redo replays it as it stands and keeps what it did.
    std::expected<SceneDeltaApplication, SceneDeltaError> application =
        undoing ? top.delta.inverted().apply(scene_, SceneDeltaApplicationMode::historyReplay, providers_,
                                             AppliedDeltaOrientation::reversed)
                : top.delta.apply(scene_, SceneDeltaApplicationMode::historyReplay, providers_);
    if (!application)
        return resetHistoryAfterDivergence(std::move(application.error()));
    // landStep pops the entry that top refers to, so its identifier and label are copied into a
    // new one first. Keeping the identifier lets a later undo or redo expect the same number.
    landStep(revisions, std::move(application->scene), undoing ? HistoryMove::undo : HistoryMove::redo,
             HistoryTransaction{top.id, top.label, std::move(application->appliedDelta)});
    return {};
}

std::expected<void, UndoRedoError> EditorStore::resetHistoryAfterDivergence(SceneDeltaError error) {
    // Only a version at its ceiling stopped the replay: the entries still fit the scene, so keep them.
    if (std::holds_alternative<SceneDeltaError::MetadataOverflow>(error.value))
        return std::unexpected(HistoryError::applicationFailed(std::move(error)));
    history_.removeAll();
    // Observers hear of the reset before the caller receives the error. The scene and the
    // revisions stay as they were.
    notify({EditorStoreEvent::historyReset()});
    return std::unexpected(HistoryError::diverged(std::move(error)));
}

std::expected<void, EditorStoreError> EditorStore::replaceScene(Scene scene) {
    thread_.check();
    // A running gesture does not block a replacement. The revisions are worked out before landing
    // ends it, so its published preview is still counted.
    landWithoutHistory(VANTIRO_TRY(raisedRevisions(false)), std::move(scene));
    return {};
}

} // namespace vantiro
