// The segments of one freehand stroke in drawing order. Unchecked: a stored stroke keeps to exactly one
// segment through the free-draw payload's own check.
#pragma once

#include "DrawModel/Element/Ink/InkSegment.hpp"
#include "DrawModel/Element/ModelHash.hpp"

#include <vector>

namespace vantiro {

struct InkPath {
    std::vector<InkSegment> segments;

    // The samples of every segment, segment by segment, duplicates kept.
    std::vector<InkSample> allSamples() const {
        std::vector<InkSample> samples;
        for (const InkSegment& segment : segments)
            samples.insert(samples.end(), segment.samples().begin(), segment.samples().end());
        return samples;
    }

    bool operator==(const InkPath&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::InkPath> {
    std::size_t operator()(const vantiro::InkPath& path) const {
        return vantiro::detail::ModelHash::of(path.segments);
    }
};
