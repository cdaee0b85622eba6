// The identifier of a live gesture, chosen by the driver that begins it (the store allocates none), so
// that a late update or commit of an ended gesture is told apart from the running one.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace vantiro {

struct GestureID {
    std::uint64_t rawValue = 0;

    auto operator<=>(const GestureID&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::GestureID> {
    std::size_t operator()(const vantiro::GestureID& id) const {
        return std::hash<std::uint64_t>{}(id.rawValue);
    }
};
