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

// A stroke's centre line and outline as plain points, before they are checked and smoothed.
struct FreehandTrace {
    std::vector<FreehandVec> centre;
    std::vector<FreehandVec> outline;
    std::vector<RenderDiagnostic> diagnostics;
};

FreehandTrace freehandTrace(std::span<const InkSegment> segments, bool simulatePressure,
                            const FreeDrawVariability& variability, bool isComplete, double strokeWidth,
                            double streamline) {
    std::size_t sampleCount = 0;
    for (const InkSegment& segment : segments)
        sampleCount += segment.samples().size();

    FreehandTrace trace;
    if (variability.kind() == FreeDrawVariability::Kind::constant) {
        std::vector<FreehandVec> positions;
        positions.reserve(sampleCount);
        for (const InkSegment& segment : segments)
            for (const InkSample& sample : segment.samples())
                positions.push_back(freehandVecOf(sample));
        trace.centre = constantStreamline(positions, streamline);
        trace.outline = constantOutline(trace.centre, strokeWidth * constantRadiusMultiplier);
        return trace;
    }
    if (variability.kind() == FreeDrawVariability::Kind::other)
        trace.diagnostics.push_back(RenderDiagnostic::freeDrawVariabilityFallback);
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
    trace.outline = outlinePoints(stroke, size, simulatePressure);
    trace.centre.reserve(stroke.size());
    for (const FreehandStrokePoint& point : stroke)
        trace.centre.push_back(point.point);
    return trace;
}

} // namespace

std::optional<Result> make(std::span<const InkSegment> segments, bool simulatePressure,
                           const FreeDrawVariability& variability, bool isComplete, double strokeWidth,
                           double streamline) {
    FreehandTrace trace =
        freehandTrace(segments, simulatePressure, variability, isComplete, strokeWidth, streamline);
    if (trace.outline.empty())
        return std::nullopt;
    std::optional<std::vector<Point>> centreline = finitePoints(trace.centre);
    std::optional<std::vector<Point>> polygon = finitePoints(trace.outline);
    if (!centreline || !polygon)
        return std::nullopt;
    std::optional<GeometryPath> centrelinePath = smoothPathOfFinite(trace.centre, false);
    std::optional<GeometryPath> outlinePath = smoothPathOfFinite(trace.outline, true);
    if (!centrelinePath || !outlinePath)
        return std::nullopt;
    return Result{std::move(*centreline), std::move(*polygon), std::move(*centrelinePath),
                  std::move(*outlinePath), std::move(trace.diagnostics)};
}

std::optional<Paths> makePaths(std::span<const InkSegment> segments, bool simulatePressure,
                               const FreeDrawVariability& variability, bool isComplete, double strokeWidth,
                               double streamline, bool withCenterline) {
    FreehandTrace trace =
        freehandTrace(segments, simulatePressure, variability, isComplete, strokeWidth, streamline);
    if (trace.outline.empty())
        return std::nullopt;
    PathControlExtremes outlineExtremes;
    std::optional<GeometryPath> outlinePath = smoothPathOfFinite(trace.outline, true, &outlineExtremes);
    if (!outlinePath)
        return std::nullopt;
    PathControlExtremes centerlineExtremes;
    std::optional<GeometryPath> centerlinePath;
    if (withCenterline) {
        centerlinePath = smoothPathOfFinite(trace.centre, false, &centerlineExtremes);
        if (!centerlinePath)
            return std::nullopt;
    } else if (!isSmoothable(trace.centre, false)) {
        return std::nullopt;
    }
    return Paths{std::move(*outlinePath), std::move(centerlinePath), std::move(trace.diagnostics),
                 outlineExtremes, centerlineExtremes};
}

} // namespace FreehandStrokeGeometry

} // namespace vantiro
