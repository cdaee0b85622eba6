// The history as observers see it: the next step to undo and to redo, the depth of both stacks and the
// element changes they hold together.
#pragma once

#include "DrawModel/EditorStore/History/HistoryTransaction.hpp"

#include <cstdint>
#include <optional>

namespace vantiro {

struct HistoryState {
    std::optional<HistoryEntrySummary> undo;
    std::optional<HistoryEntrySummary> redo;
    std::int64_t undoCount = 0;
    std::int64_t redoCount = 0;
    std::int64_t affectedElementCount = 0;

    bool operator==(const HistoryState&) const = default;
};

} // namespace vantiro
