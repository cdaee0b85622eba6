// The store's counters: the three revisions that tell observers what moved (committed scene, gesture
// preview, unsaved changes) and the identifiers of registered observers. Each starts at 0 and never wraps:
// next() has no value at the largest count, and the store refuses the operation instead.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace vantiro {

struct StoreRevision {
    std::uint64_t rawValue = 0;

    std::optional<StoreRevision> next() const {
        if (rawValue == std::numeric_limits<std::uint64_t>::max())
            return std::nullopt;
        return StoreRevision{rawValue + 1};
    }

    auto operator<=>(const StoreRevision&) const = default;
};

struct EditorStoreObserverID {
    std::uint64_t rawValue = 0;

    auto operator<=>(const EditorStoreObserverID&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::StoreRevision> {
    std::size_t operator()(const vantiro::StoreRevision& revision) const {
        return std::hash<std::uint64_t>{}(revision.rawValue);
    }
};

template <> struct std::hash<vantiro::EditorStoreObserverID> {
    std::size_t operator()(const vantiro::EditorStoreObserverID& id) const {
        return std::hash<std::uint64_t>{}(id.rawValue);
    }
};
