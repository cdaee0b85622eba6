// A geometry path converted once into Cairo's own path form, which can be added to any context as often
// as needed: the renderer adds it for the fill and again for the stroke, the editor strokes selection
// outlines with it. Quadratic curves become the equal cubic ones; commands before the first move are
// dropped.
#pragma once

#include "DrawGeometry/GeometryPath.hpp"

#include <cairo.h>

#include <optional>
#include <vector>

namespace vantiro {

class CairoPath {
public:
    static CairoPath makePath(const GeometryPath& path);

    bool isEmpty() const { return data_.empty(); }
    // The box of every point the converted path names, control points included; absent when empty.
    const std::optional<Rect>& controlPointBounds() const { return bounds_; }
    // Appends the path to the context's current path, in its user space.
    void append(cairo_t* context) const;

private:
    std::vector<cairo_path_data_t> data_;
    std::optional<Rect> bounds_;
};

} // namespace vantiro
