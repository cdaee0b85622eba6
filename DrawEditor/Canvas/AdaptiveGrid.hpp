// The dot grid behind the drawing. Dots sit on the snapping lattice (GridLattice), so neighbouring dots
// are always 16 to 32 view points apart; every fourth lattice line in each direction is emphasised and a
// dot where an emphasised column meets an emphasised row is drawn larger. Only the lattice points inside
// the view are computed, a view that would need more than 60,000 dots gets no grid at all, and every dot
// is snapped to device pixels.
#pragma once

#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantiro {

namespace AdaptiveGrid {

inline constexpr double maximumDotCount = 60000.0;

enum class DotWeight { simple, emphasized };

// One lattice line of one axis in scene units.
struct GridAxisPosition {
    std::int64_t latticeIndex = 0;
    Scalar sceneCoordinate;
    // The index is a multiple of 4, negative indices included.
    bool isEmphasized = false;

    bool operator==(const GridAxisPosition&) const = default;
};

// The lattice lines that cover the visible area.
struct GridLayout {
    Scalar gridSize;
    Scalar sceneInterval;
    int level = 0;
    // Increasing x.
    std::vector<GridAxisPosition> columns;
    // Increasing y.
    std::vector<GridAxisPosition> rows;

    bool operator==(const GridLayout&) const = default;
};

struct ProjectedAxisPosition {
    double viewCoordinate = 0;
    bool isEmphasized = false;

    bool operator==(const ProjectedAxisPosition&) const = default;
};

struct ProjectedGrid {
    std::vector<ProjectedAxisPosition> columns;
    std::vector<ProjectedAxisPosition> rows;
    std::size_t emphasizedColumnCount = 0;

    bool operator==(const ProjectedGrid&) const = default;
};

// Nothing when no lattice exists, a view corner does not map, an index is not finite or beyond 2^53 − 1,
// or more than 60,000 dots would be visible.
std::optional<GridLayout> layout(std::optional<Scalar> gridSize, const ViewportTransform& transform);
// Indices first through last inclusive; nothing when a coordinate is not finite.
std::optional<std::vector<GridAxisPosition>> axisPositions(std::int64_t first, std::int64_t last,
                                                           Scalar interval);
// Lines whose view coordinate is not finite are left out.
ProjectedGrid project(const std::vector<GridAxisPosition>& columns, const std::vector<GridAxisPosition>& rows,
                      const ViewportTransform& transform);
// Draws the dots in view points (the context maps view points to its device); nothing when there is no
// layout. Fills at most two batches of rectangles per row.
void draw(std::optional<Scalar> gridSize, const ViewportTransform& transform, const RenderColor& simpleColor,
          const RenderColor& emphasizedColor, cairo_t* context);

} // namespace AdaptiveGrid

} // namespace vantiro
