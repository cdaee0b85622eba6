/*
 * Wraps a Cairo context drawing onto an ImageSurface. A context is made only through make, and the
 * object owns one reference to it, which moves with it and is dropped on destruction or
 * reassignment.
 */
#include "Platform/Graphics/GraphicsContext.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantiro {

namespace Graphics {

std::expected<GraphicsContext, GraphicsError> GraphicsContext::make(ImageSurface& surface) {
    cairo_t* context = cairo_create(surface.raw());
    // cairo_create reports failure through a context in an error state, not null, so even that one
    // is destroyed.
    if (cairo_status(context) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(context);
        return std::unexpected(GraphicsError::outOfMemory);
    }
    return GraphicsContext(context);
}

GraphicsContext& GraphicsContext::operator=(GraphicsContext&& other) noexcept {
    if (this != &other) {
        if (context_ != nullptr)
            cairo_destroy(context_);
        context_ = std::exchange(other.context_, nullptr);
    }
    return *this;
}

GraphicsContext::~GraphicsContext() {
    if (context_ != nullptr)
        cairo_destroy(context_);
}

void GraphicsContext::paint(double red, double green, double blue, double alpha) {
    // A non-finite component would reach Cairo unclamped.
    const auto component = [](double value) {
        // For example 1.7 becomes 1.0, but infinity and NaN both become 0.0.
        return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    };
    cairo_save(context_);
    cairo_set_source_rgba(context_, component(red), component(green), component(blue), component(alpha));
    cairo_paint(context_);
    cairo_restore(context_);
}

} // namespace Graphics

} // namespace vantiro
