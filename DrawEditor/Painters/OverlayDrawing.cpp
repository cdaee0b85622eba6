/*
 * Replaces the context's current path with an ellipse or a rectangle and leaves filling or
 * stroking to the caller.
 */
#include "DrawEditor/Painters/OverlayDrawing.hpp"

#include <numbers>

namespace vantiro {

void OverlayDrawing::addEllipse(cairo_t* context, double x, double y, double width, double height) {
    cairo_new_path(context);
    if (!(width > 0.0) || !(height > 0.0))
        return;
    cairo_save(context);
    cairo_translate(context, x + width / 2, y + height / 2);
    cairo_scale(context, width / 2, height / 2);
    cairo_arc(context, 0.0, 0.0, 1.0, 0.0, 2 * std::numbers::pi);
    cairo_close_path(context);
    // Undoes the scaling but keeps the path, so a later stroke has an even width.
    cairo_restore(context);
}

void OverlayDrawing::addRectangle(cairo_t* context, double x, double y, double width, double height) {
    cairo_new_path(context);
    cairo_rectangle(context, x, y, width, height);
}

} // namespace vantiro
