// Rebuilding an ink path with every sample point moved by a point map, keeping pressures, segment kinds
// and order. Restore and normalisation move strokes between scene and frame coordinates with these;
// the geometry edits and the resize rescale, rotate and transform ink with them.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawGeometry/Vector.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Factory/ElementFactoryError.hpp"
#include "DrawModel/Element/Ink/InkPath.hpp"
#include "Platform/ErrorUnion.hpp"
#include "Platform/Expected.hpp"

#include <expected>
#include <variant>
#include <vector>

namespace vantiro {

// The maps serving restore report the factory's error; those serving edits report the edits' error for a
// point that is not finite. A sample, segment or path that cannot be rebuilt is always the factory's.
struct InkPathMapError : ErrorUnion<ElementFactoryError, ElementMutationError> {
    using ErrorUnion::ErrorUnion;
};

namespace InkPathMaps {

// Applies the map to every sample point in order; the first failure of the map ends the whole
// operation with that failure. The result has exactly the segment and sample counts of the input.
template <class PointMap>
std::expected<InkPath, InkPathMapError> mapPoints(const InkPath& path, PointMap&& map) {
    InkPath mapped;
    mapped.segments.reserve(path.segments.size());
    for (const InkSegment& segment : path.segments) {
        std::vector<InkSample> samples;
        samples.reserve(segment.samples().size());
        for (const InkSample& sample : segment.samples()) {
            const Point point = VANTIRO_TRY(map(sample.point()));
            std::optional<InkSample> moved = InkSample::make(point, sample.pressure());
            if (!moved)
                return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
            samples.push_back(*moved);
        }
        std::optional<InkSegment> rebuilt = InkSegment::make(segment.kind(), std::move(samples));
        if (!rebuilt)
            return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
        mapped.segments.push_back(std::move(*rebuilt));
    }
    if (mapped.segments.empty())
        return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
    return mapped;
}

// (x + dx, y + dy).
std::expected<InkPath, ElementFactoryError> translated(const InkPath& path, Vector by);

// (ox + sx * x, oy + sy * y): a frame-relative stroke carried into a new frame at `offset`.
std::expected<InkPath, InkPathMapError> mapped(const InkPath& path, Scalar scaleX, Scalar scaleY,
                                               Point offset);

// (s * x, s * y).
std::expected<InkPath, InkPathMapError> scaled(const InkPath& path, Scalar by);

// c + L(p - c), with L the linear part of the transform.
std::expected<InkPath, InkPathMapError> rotated(const InkPath& path, const AffineTransform2D& by,
                                                Point about);

// a + R(t)(sx * u, sy * v), where (u, v) = R(-t)(p - a): a stretch along axes turned by the angle.
std::expected<InkPath, InkPathMapError> scaled(const InkPath& path, Scalar x, Scalar y, Angle axisAngle,
                                               Point about);

// The transform applied to every point.
std::expected<InkPath, InkPathMapError> applying(const InkPath& path, const AffineTransform2D& transform);

} // namespace InkPathMaps

} // namespace vantiro
