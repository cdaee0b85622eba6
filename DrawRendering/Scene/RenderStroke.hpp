// How a path's outline is drawn: colour, width in the element's local units, an optional dash pattern and
// the cap. Joins are always drawn round, so the stroke carries no join.
#pragma once

#include "DrawGeometry/GeometryHash.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace vantiro {

enum class StrokeCap { butt, round };

// Alternating dash and gap lengths in local units, starting with a dash, drawn from phase 0.
struct DashPattern {
    std::vector<double> segments;

    bool operator==(const DashPattern&) const = default;
};

struct RenderStroke {
    RenderColor color;
    // The element's stroke width as stored; the renderer refuses widths it cannot draw.
    double width = 0;
    std::optional<DashPattern> dash; // absent: solid
    StrokeCap cap = StrokeCap::butt;

    bool operator==(const RenderStroke&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::DashPattern> {
    std::size_t operator()(const vantiro::DashPattern& pattern) const {
        std::size_t seed = pattern.segments.size();
        for (double segment : pattern.segments)
            vantiro::GeometryHash::combineNumber(seed, segment);
        return seed;
    }
};

template <> struct std::hash<vantiro::RenderStroke> {
    std::size_t operator()(const vantiro::RenderStroke& stroke) const {
        std::size_t seed = std::hash<vantiro::RenderColor>{}(stroke.color);
        vantiro::GeometryHash::combineNumber(seed, stroke.width);
        vantiro::GeometryHash::combine(seed,
                                       stroke.dash ? std::hash<vantiro::DashPattern>{}(*stroke.dash) : 0);
        vantiro::GeometryHash::combine(seed, static_cast<std::size_t>(stroke.cap));
        return seed;
    }
};
