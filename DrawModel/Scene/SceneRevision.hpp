// The change counter of a scene: it rises by one with every change that has an effect, so that the store
// and its observers can tell scenes apart without comparing them. It never wraps.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace vantiro {

struct SceneRevision {
    std::uint64_t rawValue = 0;

    // The revision after this one; no value when this one is already the largest.
    std::optional<SceneRevision> next() const {
        if (rawValue == std::numeric_limits<std::uint64_t>::max())
            return std::nullopt;
        return SceneRevision{rawValue + 1};
    }

    auto operator<=>(const SceneRevision&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::SceneRevision> {
    std::size_t operator()(const vantiro::SceneRevision& revision) const {
        return std::hash<std::uint64_t>{}(revision.rawValue);
    }
};
