// One flattened sub-path: the polyline that hit and region tests work on. A closed contour never repeats
// its first point at its end; the closing edge is implied.
#pragma once

#include "DrawGeometry/Point.hpp"

#include <vector>

namespace vantiro {

struct PathContour {
    std::vector<Point> points;
    bool isClosed = false;

    bool operator==(const PathContour&) const = default;
};

} // namespace vantiro
