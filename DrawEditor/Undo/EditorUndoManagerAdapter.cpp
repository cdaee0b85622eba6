/*
 * Mirrors the store's history in the undo manager, one group per transaction. Store events reach
 * storeDidRecordTransaction, which registers an undo group for each commit; running that group
 * calls performNativeOperation, which replays the transaction in the store and registers the
 * opposite group. nativeUndoIDs_ tracks the undo groups by transaction, and
 * isDispatchingNativeOperation_ keeps the two directions from answering each other.
 */
#include "DrawEditor/Undo/EditorUndoManagerAdapter.hpp"

namespace vantiro {

std::expected<std::shared_ptr<EditorUndoManagerAdapter>, EditorUndoManagerAdapterError>
EditorUndoManagerAdapter::attach(const EditorStoreNotifier& notifier,
                                 const std::shared_ptr<UndoManager>& undoManager) {
    const HistoryState history = notifier.store()->historyState();
    if (history.undoCount != 0 || history.redoCount != 0)
        return std::unexpected(EditorUndoManagerAdapterError::nonemptyModelHistory);
    // The constructor is private, which rules out make_shared, and the adapter must be owned by a
    // shared_ptr before registerGroup can use weak_from_this.
    std::shared_ptr<EditorUndoManagerAdapter> adapter(
        new EditorUndoManagerAdapter(notifier.store(), undoManager));
    // Held weakly: an event that arrives after the adapter is gone does nothing.
    adapter->connection_ = QObject::connect(
        &notifier, &EditorStoreNotifier::storeEvent,
        [weak = std::weak_ptr<EditorUndoManagerAdapter>(adapter)](const EditorStoreEvent& event) {
            // The locked pointer also keeps the adapter alive until the event has been handled.
            if (const std::shared_ptr<EditorUndoManagerAdapter> strong = weak.lock())
                strong->storeDidRecordTransaction(event);
        });
    return adapter;
}

// The initializers read the manager's settings before the body overwrites them, so detach has the
// earlier values to restore.
EditorUndoManagerAdapter::EditorUndoManagerAdapter(std::shared_ptr<EditorStore> store,
                                                   const std::shared_ptr<UndoManager>& undoManager)
    : store_(std::move(store)), undoManager_(undoManager),
      previousGroupsByEvent_(undoManager->groupsByEvent()),
      previousLevelsOfUndo_(undoManager->levelsOfUndo()) {
    // The adapter opens and closes each group itself.
    undoManager->setGroupsByEvent(false);
    undoManager->setLevelsOfUndo(store_->historyLimits().maxTransactions());
}

EditorUndoManagerAdapter::~EditorUndoManagerAdapter() {
    // Actions are keyed by this object's address, so they are removed before that address can be
    // reused.
    QObject::disconnect(connection_);
    if (const std::shared_ptr<UndoManager> undoManager = undoManager_.lock())
        undoManager->removeAllActions(target());
}

void EditorUndoManagerAdapter::detach() {
    thread_.check();
    QObject::disconnect(connection_);
    connection_ = {};
    nativeUndoIDs_.clear();
    if (const std::shared_ptr<UndoManager> undoManager = undoManager_.lock()) {
        undoManager->removeAllActions(target());
        undoManager->setGroupsByEvent(previousGroupsByEvent_);
        undoManager->setLevelsOfUndo(previousLevelsOfUndo_);
    }
}

void EditorUndoManagerAdapter::clearNativeStack() {
    nativeUndoIDs_.clear();
    if (const std::shared_ptr<UndoManager> undoManager = undoManager_.lock())
        undoManager->removeAllActions(target());
}

// An explicit group is needed because registerUndo refuses an action when none is open and
// grouping by event is off. During an undo or redo the manager already has a group open, so begin
// and end only count levels and the action joins that group.
void EditorUndoManagerAdapter::registerGroup(NativeOperation operation, const HistoryEntrySummary& entry) {
    const std::shared_ptr<UndoManager> undoManager = undoManager_.lock();
    if (!undoManager)
        return;
    undoManager->beginUndoGrouping();
    undoManager->registerUndo(target(), [weak = weak_from_this(), operation, id = entry.id] {
        if (const std::shared_ptr<EditorUndoManagerAdapter> adapter = weak.lock())
            adapter->performNativeOperation(operation, id);
    });
    // Set before the group closes, so that the label goes to this group.
    undoManager->setActionName(entry.label);
    undoManager->endUndoGrouping();
}

void EditorUndoManagerAdapter::storeDidRecordTransaction(const EditorStoreEvent& event) {
    if (const auto* changed = std::get_if<EditorStoreEvent::HistoryChanged>(&event.value)) {
        // performNativeOperation registers the opposite group itself, so handling the store's
        // event for the same step would register it twice or clear the stack.
        if (isDispatchingNativeOperation_)
            return;
        const HistoryChange& change = changed->change;
        if (change.reason.kind == HistoryChangeReason::Kind::committed) {
            // Outside an undo or redo, closing this group also empties the manager's redo stack.
            registerGroup(NativeOperation::undo, change.reason.entry);
            nativeUndoIDs_.push_back(change.reason.entry.id);
            trimNativeUndo(change.state.undoCount);
        } else {
            clearNativeStack();
        }
    } else if (std::holds_alternative<EditorStoreEvent::HistoryReset>(event.value)) {
        clearNativeStack();
    }
}

void EditorUndoManagerAdapter::trimNativeUndo(std::int64_t toCount) {
    const std::shared_ptr<UndoManager> undoManager = undoManager_.lock();
    if (!undoManager || static_cast<std::int64_t>(nativeUndoIDs_.size()) <= toCount)
        return;
    // A limit of 0 means unlimited to the manager, so trimming to nothing has to clear the stack
    // instead.
    if (toCount < 1) {
        clearNativeStack();
        return;
    }
    // Keeps the newest entries: with three IDs and a count of 2, the first is erased.
    nativeUndoIDs_.erase(nativeUndoIDs_.begin(), nativeUndoIDs_.end() - static_cast<std::ptrdiff_t>(toCount));
    // Lowering the limit for a moment makes the manager discard its oldest groups; the next line
    // restores the normal limit. The redo stack is cut to the same count, but after a commit it is
    // already empty.
    undoManager->setLevelsOfUndo(toCount);
    undoManager->setLevelsOfUndo(store_->historyLimits().maxTransactions());
}

void EditorUndoManagerAdapter::performNativeOperation(NativeOperation operation, HistoryTransactionID id) {
    thread_.check();
    isDispatchingNativeOperation_ = true;
    lastError_.reset();
    const auto replayed = operation == NativeOperation::undo ? store_->undo(id) : store_->redo(id);
    if (!replayed) {
        lastError_ = replayed.error();
        // The manager took the running group off its stack beforehand, so clearing does not
        // destroy the handler that is executing.
        clearNativeStack();
    } else if (operation == NativeOperation::undo) {
        // The undone transaction should be the newest ID; if it is not, the list no longer matches
        // and is dropped.
        if (nativeUndoIDs_.empty() || !(nativeUndoIDs_.back() == id))
            nativeUndoIDs_.clear();
        else
            nativeUndoIDs_.pop_back();
        // The undo manager is undoing now, so this group lands on its redo stack.
        if (const std::optional<HistoryEntrySummary> redo = store_->historyState().redo)
            registerGroup(NativeOperation::redo, *redo);
    } else if (const std::optional<HistoryEntrySummary> undo = store_->historyState().undo) {
        // The manager is redoing now, so this group goes back onto its undo stack, and its ID
        // becomes the newest.
        registerGroup(NativeOperation::undo, *undo);
        nativeUndoIDs_.push_back(undo->id);
    }
    isDispatchingNativeOperation_ = false;
}

} // namespace vantiro
