// The system's one description of a shape outline: element outlines, arrowheads, freehand strokes and
// render primitives are all lists of path commands. A path need not begin with a move.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/PathCommand.hpp"
#include "DrawGeometry/PathCommandList.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace vantiro {

struct GeometryPath {
    PathCommandList commands;

    bool isEmpty() const { return commands.empty(); }

    // The box of every point the commands name. It holds the curves but may be larger than the drawn
    // shape; flatten first for a tight box.
    std::optional<Rect> controlPointBounds() const;
    // Maps every point; one point that cannot be mapped leaves no path at all.
    std::optional<GeometryPath> applying(const AffineTransform2D& transform) const;
    // An even polyline through the whole path, sub-paths run together: for drawing, not hit testing.
    std::vector<Point> sampledPoints(int segmentsPerCurve) const;

    bool operator==(const GeometryPath&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::GeometryPath> {
    std::size_t operator()(const vantiro::GeometryPath& path) const {
        std::size_t seed = path.commands.size();
        for (const vantiro::PathCommand& command : path.commands)
            vantiro::GeometryHash::combine(seed, std::hash<vantiro::PathCommand>{}(command));
        return seed;
    }
};
