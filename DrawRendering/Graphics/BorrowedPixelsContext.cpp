#include "DrawRendering/Graphics/BorrowedPixelsContext.hpp"

namespace vantiro {

namespace Graphics {

BorrowedPixelsContext::BorrowedPixelsContext(const BorrowedPixels& pixels, const DeviceMapping& mapping)
    : surface_(cairo_image_surface_create_for_data(pixels.data, pixels.format, pixels.width, pixels.height,
                                                   pixels.stride)) {
    cairo_surface_set_device_scale(surface_.get(), mapping.scaleX, mapping.scaleY);
    cairo_surface_set_device_offset(surface_.get(), mapping.offsetX, mapping.offsetY);
    // The pixels already hold the owner's content: never the road Cairo takes for a first paint on a clear
    // surface.
    cairo_surface_mark_dirty(surface_.get());
    context_.reset(cairo_create(surface_.get()));
}

BorrowedPixelsContext::~BorrowedPixelsContext() {
    context_.reset();
    cairo_surface_flush(surface_.get());
}

} // namespace Graphics

} // namespace vantiro
