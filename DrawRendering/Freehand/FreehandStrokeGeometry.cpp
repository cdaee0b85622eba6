#include "DrawRendering/Freehand/FreehandStrokeGeometry.hpp"

#include <cmath>

namespace vantiro {

namespace FreehandStrokeGeometry {
namespace {

FreehandVec freehandVecOf(const InkSample& sample) {
    return {sample.point().x.value(), sample.point().y.value()};
}

// A pressure read from a file is raised to the minimum; NaN gives the minimum too.
double freehandRaisedPressure(double pressure) {
    return std::fmax(pressure, minimumPressure);
}

} // namespace

std::optional<Result> make(std::span<const InkSegment> segments, bool simulatePressure,
                           const FreeDrawVariability& variability, bool isComplete, double strokeWidth,
                           double streamline) {
    std::size_t sampleCount = 0;
    for (const InkSegment& segment : segments)
        sampleCount += segment.samples().size();

    Result result;
    std::vector<FreehandVec> centre;
    std::vector<FreehandVec> outline;
    if (variability.kind() == FreeDrawVariability::Kind::constant) {
        std::vector<FreehandVec> positions;
        positions.reserve(sampleCount);
        for (const InkSegment& segment : segments)
            for (const InkSample& sample : segment.samples())
                positions.push_back(freehandVecOf(sample));
        centre = constantStreamline(positions, streamline);
        outline = constantOutline(centre, strokeWidth * constantRadiusMultiplier);
    } else {
        if (variability.kind() == FreeDrawVariability::Kind::other)
            result.diagnostics.push_back(RenderDiagnostic::freeDrawVariabilityFallback);
        std::vector<FreehandInputPoint> inputs;
        inputs.reserve(sampleCount);
        for (const InkSegment& segment : segments) {
            for (const InkSample& sample : segment.samples()) {
                std::optional<double> pressure;
                if (!simulatePressure && sample.pressure())
                    pressure = freehandRaisedPressure(sample.pressure()->value());
                inputs.push_back({freehandVecOf(sample), pressure});
            }
        }
        const double size = strokeWidth * sizeMultiplier;
        const std::vector<FreehandStrokePoint> stroke = strokePoints(inputs, size, streamline, isComplete);
        outline = outlinePoints(stroke, size, simulatePressure);
        centre.reserve(stroke.size());
        for (const FreehandStrokePoint& point : stroke)
            centre.push_back(point.point);
    }
    if (outline.empty())
        return std::nullopt;

    std::optional<std::vector<Point>> centreline = finitePoints(centre);
    std::optional<std::vector<Point>> polygon = finitePoints(outline);
    if (!centreline || !polygon)
        return std::nullopt;
    std::optional<GeometryPath> centrelinePath = smoothPath(*centreline, false);
    std::optional<GeometryPath> outlinePath = smoothPath(*polygon, true);
    if (!centrelinePath || !outlinePath)
        return std::nullopt;
    result.smoothedCenterline = std::move(*centreline);
    result.outlinePolygon = std::move(*polygon);
    result.centerlinePath = std::move(*centrelinePath);
    result.outlinePath = std::move(*outlinePath);
    return result;
}

} // namespace FreehandStrokeGeometry

} // namespace vantiro
