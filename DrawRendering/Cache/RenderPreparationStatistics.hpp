// What one preparation of a canvas frame did: live elements reused from the cache or built anew, deleted
// elements passed over, and of the live ones those that could not be drawn, lay outside the visible
// rectangle or were placed in the frame. hits + misses + tombstones is the snapshot's element count;
// omissions + culled + visible is hits + misses. Of the culled, `unbuilt` were not built at all: they
// lay surely outside the view since they last changed.
#pragma once

#include "DrawGeometry/GeometryHash.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vantiro {

struct RenderPreparationStatistics {
    std::int64_t hits = 0;
    std::int64_t misses = 0;
    std::int64_t tombstones = 0;
    std::int64_t omissions = 0;
    std::int64_t culled = 0;
    std::int64_t visible = 0;
    std::int64_t unbuilt = 0;

    bool operator==(const RenderPreparationStatistics&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::RenderPreparationStatistics> {
    std::size_t operator()(const vantiro::RenderPreparationStatistics& statistics) const {
        std::size_t seed = 0;
        for (std::int64_t count :
             {statistics.hits, statistics.misses, statistics.tombstones, statistics.omissions,
              statistics.culled, statistics.visible, statistics.unbuilt})
            vantiro::GeometryHash::combine(seed, std::hash<std::int64_t>{}(count));
        return seed;
    }
};
