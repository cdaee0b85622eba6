// An owned Cairo drawing context on an image surface. Cairo stops drawing for good once a context enters
// an error state, so the owner can ask whether it is still healthy; the renderer validates every value
// before handing it over so that this never happens.
#pragma once

#include "DrawRendering/Graphics/CairoHandles.hpp"
#include "DrawRendering/Graphics/GraphicsError.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"

#include <cairo.h>

#include <expected>
#include <utility>

namespace vantiro {

namespace Graphics {

class GraphicsContext {
public:
    // A context drawing into the surface, which must outlive it.
    static std::expected<GraphicsContext, GraphicsError> make(ImageSurface& surface);

    // False once Cairo has put the context into its sticky error state.
    bool isHealthy() const { return cairo_status(context_.get()) == CAIRO_STATUS_SUCCESS; }
    // Fills the whole clip with one colour (sRGB components, not premultiplied).
    void paint(double red, double green, double blue, double alpha);

    cairo_t* raw() const { return context_.get(); }

private:
    explicit GraphicsContext(ContextHandle context) : context_(std::move(context)) {}

    ContextHandle context_;
};

// Saves the context's state on construction and restores it on destruction.
class GraphicsStateGuard {
public:
    explicit GraphicsStateGuard(cairo_t* context) : context_(context) { cairo_save(context_); }
    GraphicsStateGuard(const GraphicsStateGuard&) = delete;
    GraphicsStateGuard& operator=(const GraphicsStateGuard&) = delete;
    ~GraphicsStateGuard() { cairo_restore(context_); }

private:
    cairo_t* context_;
};

} // namespace Graphics

} // namespace vantiro
