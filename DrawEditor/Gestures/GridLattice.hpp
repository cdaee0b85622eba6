// The snapping lattice of one gesture or command: the document's grid size scaled by a power of two so
// that neighbouring lattice lines always lie 16 to 32 view points apart at the current zoom. Drawing,
// endpoint, resize and move drafts quantise with it; the nudge commands and the dot grid use its step.
#pragma once

#include "DrawGeometry/Scalar.hpp"

#include <optional>

namespace vantiro {

class GridLattice {
public:
    // Nothing when no lattice can be built: a zoom that is not finite and > 0, or a level beyond ±60. A
    // grid size that is absent, not finite or not > 0 is taken as 20.
    static std::optional<GridLattice> make(std::optional<Scalar> gridSize, Scalar zoom);
    // gridSize × 2^level; nothing when |level| > 60 or the result is not a positive, finite, normal number.
    static std::optional<Scalar> sceneInterval(Scalar gridSize, int level);

    Scalar gridSize() const { return gridSize_; }
    int level() const { return level_; }
    Scalar sceneInterval() const { return sceneInterval_; }

    // The nearest multiple of the interval, halves away from zero; nothing when that is not safe.
    std::optional<Scalar> quantize(Scalar value) const;

    bool operator==(const GridLattice&) const = default;

private:
    GridLattice(Scalar gridSize, int level, Scalar sceneInterval)
        : gridSize_(gridSize), level_(level), sceneInterval_(sceneInterval) {}

    Scalar gridSize_;
    int level_ = 0;
    Scalar sceneInterval_;
};

} // namespace vantiro
