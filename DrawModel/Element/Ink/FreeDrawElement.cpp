#include "DrawModel/Element/Ink/FreeDrawElement.hpp"

#include "DrawGeometry/Rect.hpp"

#include <vector>

namespace vantiro {

std::optional<FreeDrawElement> FreeDrawElement::make(InkPath path, bool simulatePressure,
                                                     FreeDrawStrokeOptions strokeOptions,
                                                     JSONObject extraProperties) {
    if (path.segments.size() != 1)
        return std::nullopt;
    // Simulated pressure means the stroke carries none; real pressure means every sample has one.
    for (const InkSample& sample : path.segments.front().samples()) {
        if (sample.pressure().has_value() == simulatePressure)
            return std::nullopt;
    }
    return FreeDrawElement(std::move(path), simulatePressure, std::move(strokeOptions),
                           std::move(extraProperties));
}

GeometryTolerance FreeDrawElement::dotTolerance() {
    return GeometryTolerance{Scalar::constant(0.0001), Scalar::constant(0.00001)};
}

bool FreeDrawElement::isClosed() const {
    // Segments are never empty, so the first and last samples of the whole path sit at its two ends.
    std::size_t count = 0;
    for (const InkSegment& segment : path_.segments)
        count += segment.samples().size();
    if (count < 3)
        return false;
    return path_.segments.front().samples().front().point() == path_.segments.back().samples().back().point();
}

bool FreeDrawElement::isDot() const {
    std::vector<Point> points;
    for (const InkSegment& segment : path_.segments) {
        for (const InkSample& sample : segment.samples())
            points.push_back(sample.point());
    }
    const std::optional<Rect> bounds = Rect::boundingPoints(points);
    if (!bounds)
        return false;
    return !(bounds->width().value() > dotExtent) && !(bounds->height().value() > dotExtent);
}

} // namespace vantiro
