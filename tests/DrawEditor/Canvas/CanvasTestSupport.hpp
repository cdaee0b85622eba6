// An image to paint canvas layers into, in view points at a backing scale, probed by view position.
#pragma once

#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"

#include <cairo.h>

#include <vector>

namespace vantiro {

namespace EditorTest {

class CanvasImage {
public:
    // Transparent, `width` × `height` view points at `scale` device pixels per point.
    CanvasImage(int width, int height, double scale = 1.0);

    cairo_t* context() const { return context_.raw(); }
    // The device pixel holding the view point.
    Graphics::Pixel at(double viewX, double viewY) const;
    Graphics::Pixel device(int x, int y) const { return surface_.pixel(x, y); }
    // The premultiplied bytes of every row.
    std::vector<unsigned char> bytes() const;
    int deviceWidth() const { return surface_.width(); }
    int deviceHeight() const { return surface_.height(); }

private:
    double scale_;
    Graphics::ImageSurface surface_;
    Graphics::GraphicsContext context_;
};

} // namespace EditorTest

} // namespace vantiro
