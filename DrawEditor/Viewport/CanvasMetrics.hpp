// The canvas view's bounds in view points and its backing scale (backing pixels per view point), as the
// canvas last reported them.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Scalar.hpp"

#include <optional>

namespace vantiro {

class CanvasMetrics {
public:
    // None unless the backing scale is above 0 (and, for a plain double, finite).
    static std::optional<CanvasMetrics> make(Rect logicalBounds, Scalar backingScale);
    static std::optional<CanvasMetrics> make(Rect logicalBounds, double backingScale);

    const Rect& logicalBounds() const { return logicalBounds_; }
    Scalar backingScale() const { return backingScale_; }

    // The bounds' origin, size and stored maximum corner, and the scale, each compared exactly.
    bool operator==(const CanvasMetrics&) const = default;

private:
    CanvasMetrics(Rect logicalBounds, Scalar backingScale)
        : logicalBounds_(logicalBounds), backingScale_(backingScale) {}

    Rect logicalBounds_;
    Scalar backingScale_;
};

} // namespace vantiro
