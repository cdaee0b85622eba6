// An ink stroke split into a frame and a path relative to its origin: the frame is the axis-aligned
// bounds of the sample points as given, and the angle is stored without being applied to any point.
// New strokes, restored strokes and edited strokes all pass through it.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawModel/Element/Factory/ElementFactoryError.hpp"
#include "DrawModel/Element/Ink/InkPath.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"

#include <expected>

namespace vantiro {

struct NormalizedFreeDrawGeometry {
    ElementGeometry geometry;
    InkPath relativePath;

    static std::expected<NormalizedFreeDrawGeometry, ElementFactoryError> make(const InkPath& absolutePath,
                                                                               Angle angle);

    bool operator==(const NormalizedFreeDrawGeometry&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::NormalizedFreeDrawGeometry> {
    std::size_t operator()(const vantiro::NormalizedFreeDrawGeometry& normalized) const {
        return vantiro::detail::ModelHash::of(normalized.geometry, normalized.relativePath);
    }
};
