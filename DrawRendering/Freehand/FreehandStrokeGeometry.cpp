/*
 * Turns a stroke's ink segments into a closed outline path and an open centre line path. Both
 * entry points run freehandTrace, which fills a FreehandWork with unchecked points, and then
 * reject the stroke if the outline is empty or anything is not finite. make uses a work of its own
 * and also returns the point lists, while makePaths reuses one kept per thread and returns only
 * paths with their extremes.
 */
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
    // std::fmax returns the other argument when one is NaN, which std::max would not guarantee. A
    // pressure of 0.01 becomes 0.025, and 0.6 stays.
    return std::fmax(pressure, minimumPressure);
}

// A stroke's centre line and outline as plain points, before they are checked and smoothed, with the
// working lists of the steps: a caller can keep them from stroke to stroke.
struct FreehandWork {
    std::vector<FreehandVec> centre;
    std::vector<FreehandVec> outline;
    // These three serve only variable strokes. A constant stroke leaves them as they were, so they
    // may hold an earlier stroke's data.
    std::vector<FreehandInputPoint> inputs;
    std::vector<FreehandStrokePoint> stroke;
    std::vector<FreehandVec> right;
};

// Fills the work's centre line and outline; gives the diagnostics.
std::vector<RenderDiagnostic> freehandTrace(std::span<const InkSegment> segments, bool simulatePressure,
                                            const FreeDrawVariability& variability, bool isComplete,
                                            double strokeWidth, double streamline, FreehandWork& work) {
    std::size_t sampleCount = 0;
    for (const InkSegment& segment : segments)
        sampleCount += segment.samples().size();

    std::vector<RenderDiagnostic> diagnostics;
    // Pressure and isComplete play no part here. A stroke width of 2 gives a radius of 2.8, so an
    // outline 5.6 wide.
    if (variability.kind() == FreeDrawVariability::Kind::constant) {
        std::vector<FreehandVec> positions;
        positions.reserve(sampleCount);
        for (const InkSegment& segment : segments)
            for (const InkSample& sample : segment.samples())
                positions.push_back(freehandVecOf(sample));
        work.centre = constantStreamline(positions, streamline);
        work.outline = constantOutline(work.centre, strokeWidth * constantRadiusMultiplier);
        return diagnostics;
    }
    // An unknown kind is only reported, then drawn by the variable steps below.
    if (variability.kind() == FreeDrawVariability::Kind::other)
        diagnostics.push_back(RenderDiagnostic::freeDrawVariabilityFallback);
    std::vector<FreehandInputPoint>& inputs = work.inputs;
    inputs.clear();
    inputs.reserve(sampleCount);
    for (const InkSegment& segment : segments) {
        for (const InkSample& sample : segment.samples()) {
            // Left empty, the pressure is filled in by strokePointsInto: 0.25 for the first point,
            // 0.5 for later ones.
            std::optional<double> pressure;
            if (!simulatePressure && sample.pressure())
                pressure = freehandRaisedPressure(sample.pressure()->value());
            inputs.push_back({freehandVecOf(sample), pressure});
        }
    }
    // Both steps need the same size: the first uses it as the starting length to reach, the second
    // scales the radius by it. Width 2 gives 8.5.
    const double size = strokeWidth * sizeMultiplier;
    strokePointsInto(inputs, size, streamline, isComplete, work.stroke);
    outlinePointsInto(work.stroke, size, simulatePressure, work.outline, work.right);
    // The centre line follows the streamlined points, not the raw samples, so this must come after
    // strokePointsInto.
    work.centre.clear();
    work.centre.reserve(work.stroke.size());
    for (const FreehandStrokePoint& point : work.stroke)
        work.centre.push_back(point.point);
    return diagnostics;
}

// The renderer's work, kept per thread: its lists keep their room from stroke to stroke.
FreehandWork& freehandThreadWork() {
    // The next makePaths call on the same thread overwrites these lists, so no reference into them
    // may outlive the call.
    thread_local FreehandWork work;
    return work;
}

} // namespace

std::optional<Result> make(std::span<const InkSegment> segments, bool simulatePressure,
                           const FreeDrawVariability& variability, bool isComplete, double strokeWidth,
                           double streamline) {
    FreehandWork work;
    std::vector<RenderDiagnostic> diagnostics =
        freehandTrace(segments, simulatePressure, variability, isComplete, strokeWidth, streamline, work);
    // This test is needed because smoothPathOfFinite turns an empty list into an empty path, not
    // an absent one.
    if (work.outline.empty())
        return std::nullopt;
    std::optional<std::vector<Point>> centreline = finitePoints(work.centre);
    std::optional<std::vector<Point>> polygon = finitePoints(work.outline);
    if (!centreline || !polygon)
        return std::nullopt;
    // Finite points can still fail here: neighbours at 1e308 sum past the largest double, so their
    // midpoint is not finite.
    std::optional<GeometryPath> centrelinePath = smoothPathOfFinite(work.centre, false);
    std::optional<GeometryPath> outlinePath = smoothPathOfFinite(work.outline, true);
    if (!centrelinePath || !outlinePath)
        return std::nullopt;
    return Result{std::move(*centreline), std::move(*polygon), std::move(*centrelinePath),
                  std::move(*outlinePath), std::move(diagnostics)};
}

std::optional<Paths> makePaths(std::span<const InkSegment> segments, bool simulatePressure,
                               const FreeDrawVariability& variability, bool isComplete, double strokeWidth,
                               double streamline, bool withCenterline) {
    FreehandWork& work = freehandThreadWork();
    std::vector<RenderDiagnostic> diagnostics =
        freehandTrace(segments, simulatePressure, variability, isComplete, strokeWidth, streamline, work);
    if (work.outline.empty())
        return std::nullopt;
    PathControlExtremes outlineExtremes;
    std::optional<GeometryPath> outlinePath = smoothPathOfFinite(work.outline, true, &outlineExtremes);
    if (!outlinePath)
        return std::nullopt;
    // Stays unfilled when the centre line path is not asked for.
    PathControlExtremes centerlineExtremes;
    std::optional<GeometryPath> centerlinePath;
    // isSmoothable makes the same point and midpoint tests without building commands, so both
    // branches reject the same strokes.
    if (withCenterline) {
        centerlinePath = smoothPathOfFinite(work.centre, false, &centerlineExtremes);
        if (!centerlinePath)
            return std::nullopt;
    } else if (!isSmoothable(work.centre, false)) {
        return std::nullopt;
    }
    return Paths{std::move(*outlinePath), std::move(centerlinePath), std::move(diagnostics), outlineExtremes,
                 centerlineExtremes};
}

} // namespace FreehandStrokeGeometry

} // namespace vantiro
