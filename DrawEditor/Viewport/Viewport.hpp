// What the canvas shows of the unbounded scene: the scene point at the view's logical origin and the zoom,
// in view points per scene unit. The value only demands a zoom above 0; the navigation operations keep it
// within ZoomPolicy's range.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"

#include <optional>

namespace vantiro {

class Viewport {
public:
    // None unless the zoom is above 0 (and, for a plain double, finite).
    static std::optional<Viewport> make(Point originInScene, Scalar zoom);
    static std::optional<Viewport> make(Point originInScene, double zoom);
    // Origin (0, 0), zoom 1: where every window opens.
    static const Viewport& initial();

    Point originInScene() const { return originInScene_; }
    Scalar zoom() const { return zoom_; }

    // Exact comparison of the origin and the zoom.
    bool operator==(const Viewport&) const = default;

private:
    Viewport(Point originInScene, Scalar zoom) : originInScene_(originInScene), zoom_(zoom) {}

    Point originInScene_;
    Scalar zoom_;
};

} // namespace vantiro
