// The ray cast behind every fill test: a ray from the point towards +x across the edges of implicitly
// closed polygons, counting crossings (even-odd) and signed crossings (non-zero winding).
#pragma once

#include "DrawGeometry/Finite.hpp"
#include "DrawGeometry/PathFillRule.hpp"
#include "DrawGeometry/Point.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vantiro {

namespace detail {

struct PathCrossings {
    std::uint64_t count = 0;
    std::int64_t winding = 0;

    // Horizontal edges never count and a vertex on the ray's line counts once; a crossing exactly at the
    // point does not count.
    void add(Point point, std::span<const Point> polygon) {
        if (polygon.size() < 2)
            return;
        const double px = point.x.value();
        const double py = point.y.value();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i];
            const Point b = polygon[i + 1 == polygon.size() ? 0 : i + 1];
            const double ay = a.y.value();
            const double by = b.y.value();
            if ((py < ay) == (py < by))
                continue;
            const double rise = by - ay;
            if (rise == 0.0)
                continue;
            const double x = a.x.value() + (b.x.value() - a.x.value()) * ((py - ay) / rise);
            if (Finite::isFinite(x) && px < x) {
                count += 1;
                winding += rise > 0.0 ? 1 : -1;
            }
        }
    }

    bool inside(PathFillRule fillRule) const {
        return fillRule == PathFillRule::evenOdd ? count % 2 != 0 : winding != 0;
    }
};

} // namespace detail

} // namespace vantiro
