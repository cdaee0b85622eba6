// The smallest and largest coordinates of a path's control points in the path's own space, for a builder
// that walks every point anyway and can hand them to the bounds instead of having them walked again.
#pragma once

#include "DrawGeometry/Point.hpp"

#include <limits>

namespace vantiro {

struct PathControlExtremes {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    bool isEmpty() const { return minX > maxX; }
    void take(double x, double y) {
        minX = x < minX ? x : minX;
        minY = y < minY ? y : minY;
        maxX = maxX < x ? x : maxX;
        maxY = maxY < y ? y : maxY;
    }
    void take(Point point) { take(point.x.value(), point.y.value()); }

    bool operator==(const PathControlExtremes&) const = default;
};

} // namespace vantiro
