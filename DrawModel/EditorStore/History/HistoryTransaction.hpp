// One undo step as the history keeps it: the identifier the store gave it, the name the caller gave the
// edit ("Delete", "Nudge", "Paste") and the delta that redoes it.
#pragma once

#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vantiro {

struct HistoryTransactionID {
    std::uint64_t rawValue = 0;

    auto operator<=>(const HistoryTransactionID&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::HistoryTransactionID> {
    std::size_t operator()(const vantiro::HistoryTransactionID& id) const {
        return std::hash<std::uint64_t>()(id.rawValue);
    }
};

namespace vantiro {

struct HistoryTransaction {
    HistoryTransactionID id;
    std::string label;
    SceneDelta delta;

    // What the history counts against its element limit: file and settings changes do not count.
    std::int64_t affectedElementCount() const {
        return static_cast<std::int64_t>(delta.elementChanges().size());
    }

    bool operator==(const HistoryTransaction&) const = default;
};

// What menus show of an entry.
struct HistoryEntrySummary {
    HistoryTransactionID id;
    std::string label;

    bool operator==(const HistoryEntrySummary&) const = default;
};

} // namespace vantiro
