/*
 * Gathers the sample points to find their bounds, then shifts each point by the minimum corner, so
 * the frame has to be known before the path can be rebuilt. Samples at (10, 20) and (14, 25) give
 * the origin (10, 20) and the stored points (0, 0) and (4, 5). A path without segments ends in
 * invalidDerivedGeometry, at the latest in mapPoints, which refuses an empty result.
 */
#include "DrawModel/Element/Factory/NormalizedFreeDrawGeometry.hpp"

#include "DrawModel/Element/Factory/InkPathMaps.hpp"

#include <vector>

namespace vantiro {

std::expected<NormalizedFreeDrawGeometry, ElementFactoryError>
NormalizedFreeDrawGeometry::make(const InkPath& absolutePath, Angle angle) {
    std::size_t count = 0;
    for (const InkSegment& segment : absolutePath.segments)
        count += segment.samples().size();
    std::vector<Point> points;
    points.reserve(count);
    for (const InkSegment& segment : absolutePath.segments)
        for (const InkSample& sample : segment.samples())
            points.push_back(sample.point());
    const std::optional<Rect> frame = Rect::boundingPoints(points);
    if (!frame)
        return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
    const double originX = frame->minX().value();
    const double originY = frame->minY().value();
    std::expected<InkPath, InkPathMapError> relative =
        InkPathMaps::mapPoints(absolutePath, [=](Point p) -> std::expected<Point, InkPathMapError> {
            const std::optional<Point> point = Point::make(p.x.value() - originX, p.y.value() - originY);
            if (!point)
                return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
            return *point;
        });
    if (!relative)
        return std::unexpected(ElementFactoryError::invalidDerivedGeometry);
    return NormalizedFreeDrawGeometry{ElementGeometry{*frame, angle}, std::move(*relative)};
}

} // namespace vantiro
