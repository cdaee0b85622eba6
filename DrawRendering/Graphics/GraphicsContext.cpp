/*
 * Makes a Cairo context for an image surface and fills its clip with one colour; make checks the
 * new context's status before handing it out.
 */
#include "DrawRendering/Graphics/GraphicsContext.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantiro {

namespace Graphics {

std::expected<GraphicsContext, GraphicsError> GraphicsContext::make(ImageSurface& surface) {
    ContextHandle context(cairo_create(surface.raw()));
    // cairo_create returns a context object even when it fails, so the status is asked instead of
    // testing for null.
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS)
        return std::unexpected(GraphicsError::outOfMemory);
    return GraphicsContext(std::move(context));
}

void GraphicsContext::paint(double red, double green, double blue, double alpha) {
    // A non-finite component would reach Cairo unclamped.
    const auto component = [](double value) {
        return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    };
    // Save and restore keep the caller's own source colour from being replaced.
    cairo_save(context_.get());
    cairo_set_source_rgba(context_.get(), component(red), component(green), component(blue),
                          component(alpha));
    cairo_paint(context_.get());
    cairo_restore(context_.get());
}

} // namespace Graphics

} // namespace vantiro
