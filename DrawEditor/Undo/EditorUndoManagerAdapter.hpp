// Keeps the window's undo manager in step with the document's history, which lives in the store: every
// transaction the store records gets exactly one undo group named with its label, and undoing or redoing
// such a group asks the store to undo or redo that very transaction and registers the opposite group. The
// store stays the only owner of the document; the undo manager holds handles only. A store undo or redo
// from elsewhere, a history reset or a refused native step empties the native stack rather than leave it
// pointing at the wrong transactions.
#pragma once

#include "DrawEditor/Store/EditorStoreNotifier.hpp"
#include "DrawEditor/Undo/UndoManager.hpp"
#include "DrawModel/EditorStore/Store/EditorStore.hpp"

#include <QMetaObject>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace vantiro {

enum class EditorUndoManagerAdapterError : std::uint8_t {
    // The store already has undo or redo entries, which would have no native group.
    nonemptyModelHistory,
};

// A history error or a store error of the last native step.
using EditorUndoManagerAdapterFailure = UndoRedoError;

class EditorUndoManagerAdapter : public std::enable_shared_from_this<EditorUndoManagerAdapter> {
public:
    enum class NativeOperation : std::uint8_t { undo, redo };

    // Attached to the notifier's store: the undo manager groups by hand at the store's transaction limit
    // and the adapter follows the notifier's events. Refused, touching nothing, while the store has history.
    static std::expected<std::shared_ptr<EditorUndoManagerAdapter>, EditorUndoManagerAdapterError>
    attach(const EditorStoreNotifier& notifier, const std::shared_ptr<UndoManager>& undoManager);

    EditorUndoManagerAdapter(const EditorUndoManagerAdapter&) = delete;
    EditorUndoManagerAdapter& operator=(const EditorUndoManagerAdapter&) = delete;
    // Stops following; an adapter that was not detached leaves the undo manager's settings as they are.
    ~EditorUndoManagerAdapter();

    // Stops following (once), empties the native stack of the adapter's actions and restores the undo
    // manager's grouping and level settings.
    void detach();

    const std::optional<EditorUndoManagerAdapterFailure>& lastError() const { return lastError_; }
    // The transactions with an undo group on the native stack, oldest first.
    const std::vector<HistoryTransactionID>& nativeUndoIDs() const { return nativeUndoIDs_; }

    void storeDidRecordTransaction(const EditorStoreEvent& event);
    // What a registered group runs: the store's undo or redo of exactly that transaction.
    void performNativeOperation(NativeOperation operation, HistoryTransactionID id);
    // Follows the store's own pruning, so the native stack never offers a step the store has forgotten.
    void trimNativeUndo(std::int64_t toCount);

private:
    EditorUndoManagerAdapter(std::shared_ptr<EditorStore> store,
                             const std::shared_ptr<UndoManager>& undoManager);

    UndoManager::Target target() const { return this; }
    void registerGroup(NativeOperation operation, const HistoryEntrySummary& entry);
    void clearNativeStack();

    std::shared_ptr<EditorStore> store_;
    std::weak_ptr<UndoManager> undoManager_;
    // Empty once detached; dropped by Qt when the notifier goes first.
    QMetaObject::Connection connection_;
    bool isDispatchingNativeOperation_ = false;
    std::vector<HistoryTransactionID> nativeUndoIDs_;
    bool previousGroupsByEvent_ = true;
    std::int64_t previousLevelsOfUndo_ = 0;
    std::optional<EditorUndoManagerAdapterFailure> lastError_;
    OwningThread thread_;
};

} // namespace vantiro
