/*
 * Keeps the undo and redo stacks of transactions together with a running count of the element
 * changes in each. A new edit enters through record, which empties redo and trims old undo
 * entries; popUndo and popRedo then carry a step across, swapping it for the replacement the
 * caller hands in. Whatever alters a stack must adjust its count in the same call, since state and
 * the pruning rely on those counts.
 */
#include "DrawModel/EditorStore/History/SceneHistory.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vantiro {

namespace {

std::int64_t affectedElements(const std::vector<HistoryTransaction>& entries) {
    std::int64_t count = 0;
    for (const HistoryTransaction& entry : entries)
        count += entry.affectedElementCount();
    return count;
}

std::optional<HistoryEntrySummary> summary(const std::vector<HistoryTransaction>& entries) {
    if (entries.empty())
        return std::nullopt;
    return HistoryEntrySummary{entries.back().id, entries.back().label};
}

// The store checks the stack before it pops; a mismatch here means the store and its history disagree.
void requireTop(const std::vector<HistoryTransaction>& entries, HistoryTransactionID expecting) {
    if (entries.empty() || !(entries.back().id == expecting)) {
        std::fputs("SceneHistory: the stack's top entry is not the expected transaction\n", stderr);
        std::abort();
    }
}

} // namespace

// The totals are counted from the members because the parameters have already been moved from;
// this needs the stacks declared before the totals. Neither limit is applied to the entries given
// here.
SceneHistory::SceneHistory(HistoryLimits limits, std::vector<HistoryTransaction> undoEntries,
                           std::vector<HistoryTransaction> redoEntries)
    : limits_(limits), undoEntries_(std::move(undoEntries)), redoEntries_(std::move(redoEntries)),
      undoAffected_(affectedElements(undoEntries_)), redoAffected_(affectedElements(redoEntries_)) {}

HistoryState SceneHistory::state() const {
    return HistoryState{
        .undo = summary(undoEntries_),
        .redo = summary(redoEntries_),
        .undoCount = static_cast<std::int64_t>(undoEntries_.size()),
        .redoCount = static_cast<std::int64_t>(redoEntries_.size()),
        .affectedElementCount = undoAffected_ + redoAffected_,
    };
}

std::vector<HistoryTransactionID> SceneHistory::record(HistoryTransaction transaction) {
    redoEntries_.clear();
    redoAffected_ = 0;
    const bool wasEmpty = undoEntries_.empty();
    // Counted before the move below, which may leave the transaction's delta empty.
    undoAffected_ += transaction.affectedElementCount();
    undoEntries_.push_back(std::move(transaction));
    std::vector<HistoryTransactionID> pruned;
    // A lone new entry must return here, as the loop below removes an entry before it checks how
    // many are left.
    if (wasEmpty)
        return pruned;

    // With limits of 100 and 10,000, entries of 6,000, 3,000 and a new 5,000 total 14,000;
    // dropping the oldest leaves 8,000, so the loop stops with removed at 1.
    std::size_t removed = 0;
    std::int64_t remainingAffected = undoAffected_;
    while (true) {
        const auto remaining = static_cast<std::int64_t>(undoEntries_.size() - removed);
        if (remaining <= limits_.maxTransactions() && remainingAffected <= limits_.maxAffectedElements())
            break;
        const HistoryTransaction& oldest = undoEntries_[removed];
        pruned.push_back(oldest.id);
        remainingAffected -= oldest.affectedElementCount();
        ++removed;
        // The newest entry stays even when it exceeds the element limit by itself.
        if (undoEntries_.size() - removed < 2)
            break;
    }
    undoEntries_.erase(undoEntries_.begin(), undoEntries_.begin() + static_cast<std::ptrdiff_t>(removed));
    undoAffected_ = remainingAffected;
    return pruned;
}

void SceneHistory::popUndo(HistoryTransactionID expecting, HistoryTransaction replacement) {
    requireTop(undoEntries_, expecting);
    // Subtracted while the entry still exists; the replacement is counted separately because its
    // delta may hold a different number of changes.
    undoAffected_ -= undoEntries_.back().affectedElementCount();
    undoEntries_.pop_back();
    redoAffected_ += replacement.affectedElementCount();
    redoEntries_.push_back(std::move(replacement));
}

void SceneHistory::popRedo(HistoryTransactionID expecting, HistoryTransaction replacement) {
    requireTop(redoEntries_, expecting);
    redoAffected_ -= redoEntries_.back().affectedElementCount();
    redoEntries_.pop_back();
    undoAffected_ += replacement.affectedElementCount();
    undoEntries_.push_back(std::move(replacement));
}

void SceneHistory::removeAll() {
    undoEntries_.clear();
    redoEntries_.clear();
    undoAffected_ = 0;
    redoAffected_ = 0;
}

std::optional<HistoryTransaction> SceneHistory::lastUndo() const {
    if (undoEntries_.empty())
        return std::nullopt;
    return undoEntries_.back();
}

std::optional<HistoryTransaction> SceneHistory::lastRedo() const {
    if (redoEntries_.empty())
        return std::nullopt;
    return redoEntries_.back();
}

} // namespace vantiro
