/*
 * Turns a grid size and a viewport into square dots on a cairo context, in three steps. The layout
 * step picks the lattice for the zoom and lists the lines that cover the visible scene, the
 * projection maps each line to one view coordinate, and drawing pairs the columns with the rows
 * near the clip. Because the axes stay separate until the last step, coordinates are computed per
 * line and not per dot. Nothing is kept between calls.
 */
#include "DrawEditor/Canvas/AdaptiveGrid.hpp"

#include "DrawEditor/Gestures/GridLattice.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace AdaptiveGrid {

namespace {

// Beyond this, neighbouring whole numbers can share one double, so two lattice lines could no
// longer be told apart.
constexpr double largestSafeIndex = 9007199254740991.0;

bool isSafeIndex(double value) {
    return std::isfinite(value) && std::fabs(value) <= largestSafeIndex;
}

struct DotRect {
    double x;
    double y;
    double side;
};

void fillDots(cairo_t* context, const std::vector<DotRect>& dots, const RenderColor& color) {
    if (dots.empty())
        return;
    // Drops any path left on the context, which the fill below would otherwise paint too. The
    // whole batch is then one path and one fill.
    cairo_new_path(context);
    for (const DotRect& dot : dots)
        cairo_rectangle(context, dot.x, dot.y, dot.side, dot.side);
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
    cairo_fill(context);
}

} // namespace

std::optional<std::vector<GridAxisPosition>> axisPositions(std::int64_t first, std::int64_t last,
                                                           Scalar interval) {
    std::vector<GridAxisPosition> positions;
    // For an empty range the difference could be negative and turn into a huge size, so nothing is
    // reserved and the result is an empty list.
    if (last >= first)
        positions.reserve(static_cast<std::size_t>(last - first + 1));
    for (std::int64_t k = first; k <= last; ++k) {
        // Multiplying by the index, rather than adding the interval again and again, keeps
        // rounding from building up and gives a line the same coordinate wherever the view starts.
        const std::optional<Scalar> coordinate = Scalar::make(interval.value() * static_cast<double>(k));
        if (!coordinate)
            return std::nullopt;
        // The remainder of a negative index is zero or negative, so comparing with zero works on
        // both sides of the origin: -8 is emphasised, -6 leaves -2 and is not.
        positions.push_back({k, *coordinate, k % 4 == 0});
    }
    return positions;
}

std::optional<GridLayout> layout(std::optional<Scalar> gridSize, const ViewportTransform& transform) {
    const std::optional<GridLattice> lattice = GridLattice::make(gridSize, transform.viewport().zoom());
    if (!lattice)
        return std::nullopt;
    const Rect& bounds = transform.metrics().logicalBounds();
    const std::optional<Point> first = transform.viewToScene(Point{bounds.minX(), bounds.minY()});
    const std::optional<Point> second = transform.viewToScene(Point{bounds.maxX(), bounds.maxY()});
    if (!first || !second)
        return std::nullopt;
    const double interval = lattice->sceneInterval().value();
    // Rounds outwards, so the lines reach to or past the view's edges. With an interval of 20 and
    // a view from x = 35 to 90, 1.75 becomes 1 and 4.5 becomes 5: lines at 20 to 100.
    const double loX = std::floor(std::min(first->x.value(), second->x.value()) / interval);
    const double hiX = std::ceil(std::max(first->x.value(), second->x.value()) / interval);
    const double loY = std::floor(std::min(first->y.value(), second->y.value()) / interval);
    const double hiY = std::ceil(std::max(first->y.value(), second->y.value()) / interval);
    // Must come before the casts below, since converting a double that does not fit the integer
    // type is undefined.
    if (!isSafeIndex(loX) || !isSafeIndex(hiX) || !isSafeIndex(loY) || !isSafeIndex(hiY))
        return std::nullopt;
    // Counted in doubles, where the product cannot wrap around, and before any list is allocated.
    // 300 columns by 200 rows still pass, 301 by 200 do not.
    if ((hiX - loX + 1.0) * (hiY - loY + 1.0) > maximumDotCount)
        return std::nullopt;
    std::optional<std::vector<GridAxisPosition>> columns = axisPositions(
        static_cast<std::int64_t>(loX), static_cast<std::int64_t>(hiX), lattice->sceneInterval());
    if (!columns)
        return std::nullopt;
    std::optional<std::vector<GridAxisPosition>> rows = axisPositions(
        static_cast<std::int64_t>(loY), static_cast<std::int64_t>(hiY), lattice->sceneInterval());
    if (!rows)
        return std::nullopt;
    return GridLayout{lattice->gridSize(), lattice->sceneInterval(), lattice->level(), std::move(*columns),
                      std::move(*rows)};
}

ProjectedGrid project(const std::vector<GridAxisPosition>& columns, const std::vector<GridAxisPosition>& rows,
                      const ViewportTransform& transform) {
    const double zoom = transform.viewport().zoom().value();
    const Point origin = transform.viewport().originInScene();
    const Point boundsOrigin = transform.metrics().logicalBounds().origin();
    // The view coordinate is zoom × (scene − scene origin) + view origin: at zoom 2 with origins
    // 10 and 0, a line at 25 lands on 30.
    const auto projectAxis = [zoom](double scene, double sceneOrigin,
                                    double viewOrigin) -> std::optional<double> {
        const double difference = scene - sceneOrigin;
        const double product = zoom * difference;
        const double sum = product + viewOrigin;
        if (!std::isfinite(difference) || !std::isfinite(product) || !std::isfinite(sum))
            return std::nullopt;
        return sum;
    };
    ProjectedGrid grid;
    grid.columns.reserve(columns.size());
    grid.rows.reserve(rows.size());
    for (const GridAxisPosition& column : columns)
        if (const std::optional<double> x =
                projectAxis(column.sceneCoordinate.value(), origin.x.value(), boundsOrigin.x.value())) {
            grid.columns.push_back({*x, column.isEmphasized});
            // Counted for columns only, as the upper bound of emphasised dots in one row; draw
            // reserves its batch from it.
            if (column.isEmphasized)
                ++grid.emphasizedColumnCount;
        }
    for (const GridAxisPosition& row : rows)
        if (const std::optional<double> y =
                projectAxis(row.sceneCoordinate.value(), origin.y.value(), boundsOrigin.y.value()))
            grid.rows.push_back({*y, row.isEmphasized});
    return grid;
}

void draw(std::optional<Scalar> gridSize, const ViewportTransform& transform, const RenderColor& simpleColor,
          const RenderColor& emphasizedColor, cairo_t* context) {
    const std::optional<GridLayout> gridLayout = layout(gridSize, transform);
    if (!gridLayout)
        return;
    const ProjectedGrid grid = project(gridLayout->columns, gridLayout->rows, transform);
    const double scale = transform.metrics().backingScale().value();
    // Rounds to whole device pixels: at scale 2, 10.3 becomes 20.6, then 21, then 10.5.
    const auto snap = [scale](double value) { return std::round(value * scale) / scale; };

    Graphics::GraphicsStateGuard guard(context);
    std::vector<DotRect> simple;
    std::vector<DotRect> emphasized;
    simple.reserve(grid.columns.size());
    emphasized.reserve(grid.emphasizedColumnCount);
    // Rows wholly outside the clip draw nothing: a band of a banded paint fills only its own rows.
    double clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;
    cairo_clip_extents(context, &clipMinX, &clipMinY, &clipMaxX, &clipMaxY);
    // A large dot extends 1 point from its line and snapping moves it by at most half a device
    // pixel, so this margin keeps rows whose dots just touch the clip.
    const double reach = 1.0 + 1.0 / scale;
    for (const ProjectedAxisPosition& row : grid.rows) {
        if (row.viewCoordinate + reach < clipMinY || row.viewCoordinate - reach > clipMaxY)
            continue;
        // Clearing keeps the capacity, so the rows share the same two buffers.
        simple.clear();
        emphasized.clear();
        for (const ProjectedAxisPosition& column : grid.columns) {
            const DotWeight weight =
                column.isEmphasized && row.isEmphasized ? DotWeight::emphasized : DotWeight::simple;
            // Half the side of the square, which is centred on the crossing before snapping: 2
            // points wide when emphasised, 1 point otherwise.
            const double half = weight == DotWeight::emphasized ? 1.0 : 0.5;
            const DotRect dot{snap(column.viewCoordinate - half), snap(row.viewCoordinate - half),
                              half * 2.0};
            (weight == DotWeight::emphasized ? emphasized : simple).push_back(dot);
        }
        fillDots(context, simple, simpleColor);
        fillDots(context, emphasized, emphasizedColor);
    }
}

} // namespace AdaptiveGrid

} // namespace vantiro
