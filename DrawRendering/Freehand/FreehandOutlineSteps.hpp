// The steps of the two freehand outline methods, each a pure function: the pressure-sensitive outline
// (stroke points, then outline points) and the constant-width one (streamline, then outline), with the
// smoothing that turns their point lists into paths. FreehandStrokeGeometry.hpp joins them into one
// stroke's outline.
#pragma once

#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawRendering/Freehand/FreehandPoints.hpp"
#include "DrawRendering/Queries/PathControlExtremes.hpp"

#include <optional>
#include <span>
#include <vector>

namespace vantiro {

namespace FreehandStrokeGeometry {

// Pressure-sensitive outline size = stroke width x sizeMultiplier.
inline constexpr double sizeMultiplier = 4.25;
// Constant outline radius (half its width) = stroke width x constantRadiusMultiplier.
inline constexpr double constantRadiusMultiplier = 1.4;
// Real pen pressures below it are raised to it.
inline constexpr double minimumPressure = 0.025;

// The streamlined stroke: each sample pulled towards the one before, points closer than the outline
// size to the start dropped until the stroke has that length.
std::vector<FreehandStrokePoint> strokePoints(std::span<const FreehandInputPoint> points, double size,
                                              double streamline, bool isComplete);
// The closed pressure-sensitive outline around stroke points, round caps at both ends; a dot for a
// stroke of one point.
std::vector<FreehandVec> outlinePoints(std::span<const FreehandStrokePoint> points, double size,
                                       bool simulatePressure);
// The same two steps into lists given (their contents replaced; `right` is working room), for a caller
// that keeps the lists from stroke to stroke.
void strokePointsInto(std::span<const FreehandInputPoint> points, double size, double streamline,
                      bool isComplete, std::vector<FreehandStrokePoint>& stroke);
void outlinePointsInto(std::span<const FreehandStrokePoint> points, double size, bool simulatePressure,
                       std::vector<FreehandVec>& outline, std::vector<FreehandVec>& right);

// The constant-width centre line: repeated samples dropped, each other one pulled towards the last.
std::vector<FreehandVec> constantStreamline(std::span<const FreehandVec> points, double streamline);
// The closed constant-width outline at the radius around a centre line.
std::vector<FreehandVec> constantOutline(std::span<const FreehandVec> points, double radius);

// Quadratic curves through the midpoints of neighbouring points, each controlled by the point between;
// absent when a midpoint is not finite.
std::optional<GeometryPath> smoothPath(std::span<const Point> points, bool closed);
// Absent when any coordinate is not finite.
std::optional<std::vector<Point>> finitePoints(std::span<const FreehandVec> points);
// smoothPath(finitePoints(points)) in one pass, without the intermediate list: absent when a point or a
// midpoint is not finite. With `extremes`, also the values of the path's control point extremes.
std::optional<GeometryPath> smoothPathOfFinite(std::span<const FreehandVec> points, bool closed,
                                               PathControlExtremes* extremes = nullptr);
// Whether smoothPathOfFinite would give a path, without making it.
bool isSmoothable(std::span<const FreehandVec> points, bool closed);

} // namespace FreehandStrokeGeometry

} // namespace vantiro
