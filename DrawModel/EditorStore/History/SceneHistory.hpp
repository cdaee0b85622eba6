// The undo and redo memory of one document: two stacks of labelled transactions, oldest first and the next
// to undo (or redo) last, bounded by HistoryLimits. The store records every undoable edit here and moves
// entries between the stacks as it undoes and redoes; nothing of it is saved with the document.
#pragma once

#include "DrawModel/EditorStore/History/HistoryLimits.hpp"
#include "DrawModel/EditorStore/History/HistoryState.hpp"
#include "DrawModel/EditorStore/History/HistoryTransaction.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantiro {

class SceneHistory {
public:
    explicit SceneHistory(HistoryLimits limits) : limits_(limits) {}
    SceneHistory(HistoryLimits limits, std::vector<HistoryTransaction> undoEntries,
                 std::vector<HistoryTransaction> redoEntries);

    const HistoryLimits& limits() const { return limits_; }
    const std::vector<HistoryTransaction>& undoEntries() const { return undoEntries_; }
    const std::vector<HistoryTransaction>& redoEntries() const { return redoEntries_; }

    HistoryState state() const;

    // Clears redo, pushes the transaction and prunes the oldest undo entries while the undo stack exceeds
    // a limit, never the one just recorded. The identifiers pruned, oldest first.
    std::vector<HistoryTransactionID> record(HistoryTransaction transaction);

    // Moves the top undo entry, which must carry the identifier, to the redo stack as the replacement (the
    // step as actually undone). An empty stack or another identifier is a programming error and stops
    // the program. Never prunes.
    void popUndo(HistoryTransactionID expecting, HistoryTransaction replacement);
    // The same from the redo stack to the undo stack.
    void popRedo(HistoryTransactionID expecting, HistoryTransaction replacement);

    void removeAll();

    std::optional<HistoryTransaction> lastUndo() const;
    std::optional<HistoryTransaction> lastRedo() const;

private:
    HistoryLimits limits_;
    std::vector<HistoryTransaction> undoEntries_;
    std::vector<HistoryTransaction> redoEntries_;
    // Element changes held by each stack, kept up to date so that pruning and state never walk the stacks.
    std::int64_t undoAffected_ = 0;
    std::int64_t redoAffected_ = 0;
};

} // namespace vantiro
