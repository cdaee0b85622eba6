// A Cairo context that draws straight into pixels another owner keeps (a window layer's image, one band of
// a layer): premultiplied ARGB32, as Qt's premultiplied ARGB32 images and the renderer both lay it out.
// The surface is flushed and released with the context, so the owner reads finished pixels afterwards.
#pragma once

#include "DrawRendering/Graphics/CairoHandles.hpp"

#include <cairo.h>

namespace vantiro {

namespace Graphics {

struct BorrowedPixels {
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    cairo_format_t format = CAIRO_FORMAT_ARGB32;
};

struct DeviceMapping {
    double scaleX = 1;
    double scaleY = 1;
    double offsetX = 0;
    double offsetY = 0;
};

class BorrowedPixelsContext {
public:
    BorrowedPixelsContext(const BorrowedPixels& pixels, const DeviceMapping& mapping);
    ~BorrowedPixelsContext();

    BorrowedPixelsContext(const BorrowedPixelsContext&) = delete;
    BorrowedPixelsContext& operator=(const BorrowedPixelsContext&) = delete;

    cairo_t* get() const { return context_.get(); }

private:
    SurfaceHandle surface_;
    ContextHandle context_;
};

} // namespace Graphics

} // namespace vantiro
