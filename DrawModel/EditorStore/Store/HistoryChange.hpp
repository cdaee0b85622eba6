// What an undoable edit, an undo or a redo did to the history, as observers hear it: which entry moved and
// why, the history's state afterwards and how many of the oldest undo steps the limits dropped.
#pragma once

#include "DrawModel/EditorStore/History/HistoryState.hpp"
#include "DrawModel/EditorStore/History/HistoryTransaction.hpp"

#include <cstdint>
#include <utility>

namespace vantiro {

struct HistoryChangeReason {
    enum class Kind : std::uint8_t { committed, undone, redone };

    Kind kind = Kind::committed;
    HistoryEntrySummary entry;

    static HistoryChangeReason committed(HistoryEntrySummary entry) {
        return {Kind::committed, std::move(entry)};
    }
    static HistoryChangeReason undone(HistoryEntrySummary entry) { return {Kind::undone, std::move(entry)}; }
    static HistoryChangeReason redone(HistoryEntrySummary entry) { return {Kind::redone, std::move(entry)}; }

    bool operator==(const HistoryChangeReason&) const = default;
};

struct HistoryChange {
    HistoryChangeReason reason;
    HistoryState state;
    std::int64_t prunedUndoCount = 0;

    bool operator==(const HistoryChange&) const = default;
};

} // namespace vantiro
