/*
 * Makes ARGB32 image surfaces, empty or from a PNG file, reads single pixels from them and writes
 * them out as PNG. Both ways of making one go through make, so the size limits hold for files as
 * well. Cairo may hold drawing back, so pixel and writePNG flush before they read.
 */
#include "DrawRendering/Graphics/ImageSurface.hpp"

#include <utility>

namespace vantiro {

namespace Graphics {

std::expected<ImageSurface, GraphicsError> ImageSurface::make(int width, int height) {
    // Checked before Cairo is asked, so that a bad size and a failed allocation come back as
    // different errors.
    if (width < 1 || height < 1 || width > maximumSide || height > maximumSide)
        return std::unexpected(GraphicsError::invalidSize);
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::unexpected(GraphicsError::outOfMemory);
    return ImageSurface(std::move(surface));
}

std::expected<ImageSurface, GraphicsError> ImageSurface::readPNG(const std::string& path) {
    const SurfaceHandle read(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(read.get()) != CAIRO_STATUS_SUCCESS)
        return std::unexpected(GraphicsError::readFailed);
    // A PNG without alpha reads as RGB24; paint it into an ARGB32 surface so every reader sees one format.
    std::expected<ImageSurface, GraphicsError> converted =
        make(cairo_image_surface_get_width(read.get()), cairo_image_surface_get_height(read.get()));
    if (converted) {
        const ContextHandle context(cairo_create(converted->raw()));
        cairo_set_source_surface(context.get(), read.get(), 0, 0);
        // SOURCE copies colour and alpha as they are instead of blending them over the target.
        cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(context.get());
    }
    if (converted)
        cairo_surface_flush(converted->raw());
    return converted;
}

int ImageSurface::width() const {
    return cairo_image_surface_get_width(raw());
}

int ImageSurface::height() const {
    return cairo_image_surface_get_height(raw());
}

Pixel ImageSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return Pixel{};
    cairo_surface_flush(raw());
    const unsigned char* row = cairo_image_surface_get_data(raw()) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(raw());
    std::uint32_t argb = 0;
    // ARGB32 is a 32-bit word in the machine's byte order with alpha on top; copying it whole lets
    // the shifts below work on either byte order.
    __builtin_memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    const std::uint32_t alpha = argb >> 24;
    // Keeps the division below from dividing by zero.
    if (alpha == 0)
        return Pixel{};
    const auto channel = [alpha](std::uint32_t premultiplied) {
        // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        return static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
    };
    return Pixel{channel((argb >> 16) & 0xff), channel((argb >> 8) & 0xff), channel(argb & 0xff),
                 static_cast<std::uint8_t>(alpha)};
}

std::expected<void, GraphicsError> ImageSurface::writePNG(const std::string& path) const {
    cairo_surface_flush(raw());
    if (cairo_surface_write_to_png(raw(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        return std::unexpected(GraphicsError::writeFailed);
    return {};
}

} // namespace Graphics

} // namespace vantiro
