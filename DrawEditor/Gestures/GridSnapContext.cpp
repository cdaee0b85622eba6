/*
 * Settles the snapping mode once, when the context is made, and answers nudge and point queries
 * from that mode alone.
 */
#include "DrawEditor/Gestures/GridSnapContext.hpp"

namespace vantiro {

GridSnapContext GridSnapContext::make(bool isGridSnappingEnabled, std::optional<Scalar> gridSize,
                                      Scalar zoom) {
    if (!isGridSnappingEnabled)
        return disabled();
    // A failed lattice does not fall back to disabled, which would silently let points through
    // unsnapped.
    if (std::optional<GridLattice> lattice = GridLattice::make(gridSize, zoom))
        return enabled(*lattice);
    return unavailable();
}

std::expected<Scalar, GridSnapError> GridSnapContext::nudgeStep(bool isAccelerated) const {
    switch (kind_) {
    case Kind::enabled:
        // The lattice is dereferenced without a check because the constructor that sets
        // Kind::enabled also stores it.
        return isAccelerated ? Scalar::constant(1.0) : lattice_->sceneInterval();
    case Kind::disabled:
        return isAccelerated ? Scalar::constant(10.0) : Scalar::constant(1.0);
    case Kind::unavailable:
        break;
    }
    return std::unexpected(GridSnapError::unavailableLattice);
}

std::expected<Point, GridSnapError> GridSnapContext::snapped(Point point) const {
    switch (kind_) {
    case Kind::disabled:
        return point;
    case Kind::unavailable:
        return std::unexpected(GridSnapError::unavailableLattice);
    case Kind::enabled:
        break;
    }
    // Either coordinate failing fails the whole point, so a caller never gets one snapped on a
    // single axis.
    const std::optional<Scalar> x = lattice_->quantize(point.x);
    if (!x)
        return std::unexpected(GridSnapError::unsafeQuantization);
    const std::optional<Scalar> y = lattice_->quantize(point.y);
    if (!y)
        return std::unexpected(GridSnapError::unsafeQuantization);
    return Point{*x, *y};
}

} // namespace vantiro
