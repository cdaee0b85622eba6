// Owned Cairo objects: every context, surface, pattern, path and clip list that rendering, the editor's
// layers and the export create is held by one of these, so that each is released exactly once, on every
// path out of the code that made it. Drawing goes through plain Cairo calls on `get()`.
#pragma once

#include <cairo.h>

#include <memory>

namespace vantiro {

namespace Graphics {

template <typename T, void (*release)(T*)> struct CairoRelease {
    void operator()(T* object) const {
        if (object != nullptr)
            release(object);
    }
};

using ContextHandle = std::unique_ptr<cairo_t, CairoRelease<cairo_t, cairo_destroy>>;
using SurfaceHandle = std::unique_ptr<cairo_surface_t, CairoRelease<cairo_surface_t, cairo_surface_destroy>>;
using PatternHandle = std::unique_ptr<cairo_pattern_t, CairoRelease<cairo_pattern_t, cairo_pattern_destroy>>;
using PathHandle = std::unique_ptr<cairo_path_t, CairoRelease<cairo_path_t, cairo_path_destroy>>;
using RectangleListHandle =
    std::unique_ptr<cairo_rectangle_list_t,
                    CairoRelease<cairo_rectangle_list_t, cairo_rectangle_list_destroy>>;

} // namespace Graphics

} // namespace vantiro
