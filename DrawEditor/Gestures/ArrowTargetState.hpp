// The resolved binding target of a dragged arrow end: the element it would bind to, the anchor as a ratio
// of the target's frame, where a precise anchor came from, and whether precision was earned (slow
// movement, a dwell, or the other end precisely bound to the same element). An imprecise state always
// anchors at the centre.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <functional>

namespace vantiro {

enum class ArrowAnchorSnap : std::uint8_t { pointer, center, sideMidpoint };

struct ArrowTargetState {
    ElementID target;
    Point fixedPoint;
    ArrowAnchorSnap snap = ArrowAnchorSnap::center;
    bool isPrecise = false;

    bool operator==(const ArrowTargetState&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ArrowAnchorSnap> {
    std::size_t operator()(vantiro::ArrowAnchorSnap snap) const {
        return std::hash<std::uint8_t>{}(static_cast<std::uint8_t>(snap));
    }
};
