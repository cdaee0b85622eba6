/*
 * Owns a Cairo image surface in ARGB32, created blank or loaded from a PNG, and gives access to
 * its size, single pixels and PNG output. Both ways of creating one go through make, so the size
 * limit and pixel format hold for loaded images too, and pixel can rely on four bytes per pixel.
 */
#include "Platform/Graphics/ImageSurface.hpp"

#include <utility>

namespace vantiro {

namespace Graphics {

std::expected<ImageSurface, GraphicsError> ImageSurface::make(int width, int height) {
    if (width < 1 || height < 1 || width > maximumSide || height > maximumSide)
        return std::unexpected(GraphicsError::invalidSize);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::unexpected(GraphicsError::outOfMemory);
    }
    return ImageSurface(surface);
}

std::expected<ImageSurface, GraphicsError> ImageSurface::readPNG(const std::string& path) {
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    // Any failure to open or decode the file ends up here as readFailed.
    if (cairo_surface_status(read) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(read);
        return std::unexpected(GraphicsError::readFailed);
    }
    // A PNG without alpha reads as RGB24; paint it into an ARGB32 surface so every reader sees one format.
    std::expected<ImageSurface, GraphicsError> converted =
        make(cairo_image_surface_get_width(read), cairo_image_surface_get_height(read));
    // When make refuses the size or fails, its error is returned unchanged, after the decoded
    // surface is released below.
    if (converted) {
        cairo_t* context = cairo_create(converted->raw());
        cairo_set_source_surface(context, read, 0, 0);
        // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
        cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
        cairo_paint(context);
        cairo_destroy(context);
        cairo_surface_flush(converted->raw());
    }
    cairo_surface_destroy(read);
    return converted;
}

ImageSurface& ImageSurface::operator=(ImageSurface&& other) noexcept {
    if (this != &other) {
        if (surface_ != nullptr)
            cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

ImageSurface::~ImageSurface() {
    if (surface_ != nullptr)
        cairo_surface_destroy(surface_);
}

int ImageSurface::width() const {
    return cairo_image_surface_get_width(surface_);
}

int ImageSurface::height() const {
    return cairo_image_surface_get_height(surface_);
}

Pixel ImageSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return Pixel{};
    // Cairo requires a flush before its pixel memory is read directly, so that pending drawing is
    // in it.
    cairo_surface_flush(surface_);
    // Rows are stepped by the stride Cairo reports, in pointer-sized arithmetic so the offset
    // cannot overflow int.
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    std::uint32_t argb = 0;
    // ARGB32 is a 32-bit word in native byte order, so loading it whole lets the shifts below work
    // on either endianness.
    __builtin_memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    const std::uint32_t alpha = argb >> 24;
    // Leaves early because channel divides by alpha.
    if (alpha == 0)
        return Pixel{};
    const auto channel = [alpha](std::uint32_t premultiplied) {
        // Undoes premultiplication, rounding to nearest: alpha 128 with stored 64 gives (16320 +
        // 64) / 128 = 128. The result fits a byte as long as the stored channel does not exceed
        // alpha.
        return static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
    };
    return Pixel{channel((argb >> 16) & 0xff), channel((argb >> 8) & 0xff), channel(argb & 0xff),
                 static_cast<std::uint8_t>(alpha)};
}

std::expected<void, GraphicsError> ImageSurface::writePNG(const std::string& path) const {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        return std::unexpected(GraphicsError::writeFailed);
    return {};
}

} // namespace Graphics

} // namespace vantiro
