/*
 * Makes a cairo image surface whose device scale lets layers paint in view points, and reads it
 * back as single pixels or as whole buffers for comparing two paintings.
 */
#include "tests/DrawEditor/Canvas/CanvasTestSupport.hpp"

#include <cmath>

namespace vantiro {

namespace EditorTest {

namespace {
Graphics::ImageSurface canvasSurface(int width, int height, double scale) {
    // Rounded to whole pixels, so 400 by 300 at scale 2 gives 800 by 600.
    Graphics::ImageSurface surface = *Graphics::ImageSurface::make(
        static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale)));
    cairo_surface_set_device_scale(surface.raw(), scale, scale);
    return surface;
}
} // namespace

CanvasImage::CanvasImage(int width, int height, double scale)
    : scale_(scale), surface_(canvasSurface(width, height, scale)),
      context_(*Graphics::GraphicsContext::make(surface_)) {}

Graphics::Pixel CanvasImage::at(double viewX, double viewY) const {
    // Cairo may hold back drawing, so it is flushed before pixels are read directly.
    cairo_surface_flush(surface_.raw());
    return surface_.pixel(static_cast<int>(std::floor(viewX * scale_)),
                          static_cast<int>(std::floor(viewY * scale_)));
}

std::vector<unsigned char> CanvasImage::bytes() const {
    cairo_surface_flush(surface_.raw());
    const unsigned char* data = cairo_image_surface_get_data(surface_.raw());
    const int stride = cairo_image_surface_get_stride(surface_.raw());
    // Counts by stride, so any padding at the row ends is included.
    return std::vector<unsigned char>(data, data + static_cast<std::size_t>(stride) * surface_.height());
}

} // namespace EditorTest

} // namespace vantiro
