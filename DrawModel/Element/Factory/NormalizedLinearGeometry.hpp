// A line's or arrow's points in the form every linear element keeps: the frame is the bounding box of
// the points in scene units, and the points are stored relative to its origin. The last committed point
// is carried along but takes no part in the frame.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"

#include <optional>
#include <vector>

namespace vantiro {

struct NormalizedLinearGeometry {
    ElementGeometry geometry;
    std::vector<Point> relativePoints;
    std::optional<Point> relativeLastCommittedPoint;

    bool operator==(const NormalizedLinearGeometry&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::NormalizedLinearGeometry> {
    std::size_t operator()(const vantiro::NormalizedLinearGeometry& normalized) const {
        return vantiro::detail::ModelHash::of(normalized.geometry, normalized.relativePoints,
                                              normalized.relativeLastCommittedPoint);
    }
};
