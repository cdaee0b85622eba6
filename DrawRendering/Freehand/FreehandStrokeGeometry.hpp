// The outline of one freehand stroke: a closed polygon around the ink, filled in the stroke colour, and
// the smoothed centre line. A variable stroke's width follows the real or simulated pen pressure; a
// constant stroke keeps one width. Pure functions; the steps are in FreehandOutlineSteps.hpp.
#pragma once

#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Ink/FreeDrawStrokeOptions.hpp"
#include "DrawModel/Element/Ink/InkSegment.hpp"
#include "DrawRendering/Freehand/FreehandOutlineSteps.hpp"
#include "DrawRendering/Scene/RenderDiagnostic.hpp"

#include <optional>
#include <span>
#include <vector>

namespace vantiro {

namespace FreehandStrokeGeometry {

struct Result {
    std::vector<Point> smoothedCenterline;
    std::vector<Point> outlinePolygon;
    GeometryPath centerlinePath; // open
    GeometryPath outlinePath;    // closed
    // freeDrawVariabilityFallback when an unknown variability was drawn as variable.
    std::vector<RenderDiagnostic> diagnostics;

    bool operator==(const Result&) const = default;
};

// Absent when the outline is empty (a constant stroke too thin to draw) or not finite.
std::optional<Result> make(std::span<const InkSegment> segments, bool simulatePressure,
                           const FreeDrawVariability& variability, bool isComplete, double strokeWidth,
                           double streamline);

// The two paths of a stroke without its point lists, as the renderer draws it.
struct Paths {
    GeometryPath outlinePath;                   // closed
    std::optional<GeometryPath> centerlinePath; // open; only when asked for
    std::vector<RenderDiagnostic> diagnostics;
    // The values of each path's control point extremes, for its bounds.
    PathControlExtremes outlineExtremes;
    PathControlExtremes centerlineExtremes;

    bool operator==(const Paths&) const = default;
};

// The paths `make` gives, absent exactly when it is absent (a centre line that cannot be smoothed still
// leaves no stroke, even when its path is not asked for); the centre line's path only with
// `withCenterline`.
std::optional<Paths> makePaths(std::span<const InkSegment> segments, bool simulatePressure,
                               const FreeDrawVariability& variability, bool isComplete, double strokeWidth,
                               double streamline, bool withCenterline);

} // namespace FreehandStrokeGeometry

} // namespace vantiro
