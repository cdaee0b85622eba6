// One path primitive's path as the renderer hands it to Cairo under the element's transform: converted
// once, and cut to the visible area first when its device coordinates would leave the range Cairo holds.
// Also the stroke step that fill patterns, outlines and placeholders share (width 0 draws a hairline).
#pragma once

#include "DrawGeometry/GeometryPath.hpp"
#include "DrawRendering/Renderer/CairoDeviceClipping.hpp"
#include "DrawRendering/Renderer/CairoPath.hpp"
#include "DrawRendering/Scene/RenderColor.hpp"

#include <cairo.h>

#include <vector>

namespace vantiro {

namespace detail {

class CairoPrimitivePath {
public:
    // `strokeWidth` is the widest line that will be drawn along the path, in user units.
    CairoPrimitivePath(cairo_t* context, const GeometryPath& source, double strokeWidth);

    bool isEmpty() const { return converted_.isEmpty(); }
    // Adds the path as filled shapes to the context's current path.
    void appendForFill(cairo_t* context) const;
    // Strokes the path with the context's source, cap and join. `dash` is null for a solid line; width
    // and dash are valid.
    void stroke(cairo_t* context, double width, const std::vector<double>* dash) const;

private:
    const GeometryPath& source_;
    CairoPath converted_;
    bool needsClipping_ = false;
    CairoDeviceClipping::DeviceBox box_;
};

// Strokes the context's current path; a width of 0 draws a line one device pixel wide, as thin as can be
// seen. `dashOffset` is where the dash pattern starts, in user units.
void strokeCurrentPath(cairo_t* context, double width, const std::vector<double>* dash, double dashOffset);

// The colour as Cairo takes it: components as stored, a non-finite one as 0.
void setSourceColor(cairo_t* context, const RenderColor& color);

} // namespace detail

} // namespace vantiro
