// Whether one gesture or command snaps to the grid: enabled with the lattice fixed when it started,
// disabled by the user, or unavailable (snapping is on but no lattice could be built at this zoom), which
// makes every snapping step of that gesture or command fail.
#pragma once

#include "DrawEditor/Gestures/GestureDraftError.hpp"
#include "DrawEditor/Gestures/GridLattice.hpp"
#include "DrawGeometry/Point.hpp"

#include <expected>
#include <optional>

namespace vantiro {

class GridSnapContext {
public:
    static GridSnapContext enabled(GridLattice lattice) { return GridSnapContext(lattice); }
    static GridSnapContext disabled() { return GridSnapContext(Kind::disabled); }
    static GridSnapContext unavailable() { return GridSnapContext(Kind::unavailable); }
    // What a gesture or command takes when it starts: the session's switch, the document's grid size and
    // the current zoom.
    static GridSnapContext make(bool isGridSnappingEnabled, std::optional<Scalar> gridSize, Scalar zoom);

    bool isEnabled() const { return lattice_.has_value(); }
    bool isDisabled() const { return kind_ == Kind::disabled; }
    bool isUnavailable() const { return kind_ == Kind::unavailable; }
    const std::optional<GridLattice>& lattice() const { return lattice_; }

    // The distance of one arrow-key nudge in scene units: with snapping on the step, or 1 when
    // accelerated (the fine family); with snapping off 1, or 10 when accelerated.
    std::expected<Scalar, GridSnapError> nudgeStep(bool isAccelerated) const;

    // The point with both coordinates quantised (x first) when snapping is enabled, unchanged when it is
    // disabled.
    std::expected<Point, GridSnapError> snapped(Point point) const;

    bool operator==(const GridSnapContext&) const = default;

private:
    enum class Kind : std::uint8_t { enabled, disabled, unavailable };

    explicit GridSnapContext(GridLattice lattice) : kind_(Kind::enabled), lattice_(lattice) {}
    explicit GridSnapContext(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::optional<GridLattice> lattice_;
};

} // namespace vantiro
