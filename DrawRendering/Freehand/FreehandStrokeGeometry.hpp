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

} // namespace FreehandStrokeGeometry

} // namespace vantiro
