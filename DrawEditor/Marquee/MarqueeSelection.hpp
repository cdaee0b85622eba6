// The rubber band of the select tool: the rectangle from the press to the pointer, in scene units, and
// whether it selects what it touches (dragged leftwards) or only what lies wholly inside it.
#pragma once

#include "DrawGeometry/PathRegionMode.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"

#include <functional>
#include <optional>

namespace vantiro {

struct MarqueeSelection {
    Point origin;
    Point current;
    // Standardised: its origin is the minimum corner.
    Rect rect;
    PathRegionMode mode = PathRegionMode::containment;

    // Intersection when the pointer is left of the press, containment otherwise (a vertical drag
    // included); none when an extent is not finite. A zero width or height is valid.
    static std::optional<MarqueeSelection> make(Point origin, Point current);

    bool operator==(const MarqueeSelection&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::MarqueeSelection> {
    std::size_t operator()(const vantiro::MarqueeSelection& marquee) const;
};
