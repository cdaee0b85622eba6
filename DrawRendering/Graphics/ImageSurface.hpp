// An owned Cairo image surface in ARGB32, premultiplied alpha, the one pixel format the renderer and the
// PNG export draw into. Moves, never copies; the surface is released with its owner.
#pragma once

#include "DrawRendering/Graphics/CairoHandles.hpp"
#include "DrawRendering/Graphics/GraphicsError.hpp"

#include <cairo.h>

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

namespace vantiro {

namespace Graphics {

// One pixel with its alpha taken out again, each channel 0 to 255.
struct Pixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    bool operator==(const Pixel&) const = default;
};

class ImageSurface {
public:
    // Cairo's own limit on either side of an image surface.
    static constexpr int maximumSide = 32767;

    // Every pixel transparent.
    static std::expected<ImageSurface, GraphicsError> make(int width, int height);
    // A PNG file read by Cairo, converted to ARGB32.
    static std::expected<ImageSurface, GraphicsError> readPNG(const std::string& path);

    int width() const;
    int height() const;
    // The pixel at (x, y), un-premultiplied; transparent outside the surface.
    Pixel pixel(int x, int y) const;
    // Writes the surface with Cairo's PNG writer.
    std::expected<void, GraphicsError> writePNG(const std::string& path) const;

    cairo_surface_t* raw() const { return surface_.get(); }

private:
    explicit ImageSurface(SurfaceHandle surface) : surface_(std::move(surface)) {}

    SurfaceHandle surface_;
};

} // namespace Graphics

} // namespace vantiro
