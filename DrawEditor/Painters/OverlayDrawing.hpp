// Small path helpers the overlay painters share, all in view points.
#pragma once

#include <cairo.h>

namespace vantiro {

namespace OverlayDrawing {

// A new path holding the ellipse inscribed in the rectangle; nothing for an empty rectangle.
void addEllipse(cairo_t* context, double x, double y, double width, double height);
// A new path holding the rectangle.
void addRectangle(cairo_t* context, double x, double y, double width, double height);

} // namespace OverlayDrawing

} // namespace vantiro
