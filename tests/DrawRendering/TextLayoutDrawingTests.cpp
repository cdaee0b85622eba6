#include "DrawRendering/Graphics/CairoHandles.hpp"
#include "DrawRendering/Renderer/TextLayoutDrawing.hpp"

#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <memory>
#include <optional>

namespace vantiro {
namespace {

using namespace RenderingTest;

// A transparent ARGB32 image the size of a frame, for pixel probes.
class Canvas {
public:
    Canvas(int width, int height)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          context_(cairo_create(surface_.get())) {}

    cairo_t* context() const { return context_.get(); }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }

    std::uint32_t pixel(int x, int y) const {
        cairo_surface_flush(surface_.get());
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    }
    bool painted(int x, int y) const { return (pixel(x, y) >> 24) != 0; }

    // Whether any pixel that the rectangle touches is painted (with the given premultiplied ARGB value).
    bool anyPaintedIn(const Rect& area, std::optional<std::uint32_t> value = std::nullopt) const {
        const int top = std::max(0, int(std::floor(area.minY().value())));
        const int bottom = std::min(height(), int(std::ceil(area.maxY().value())));
        const int left = std::max(0, int(std::floor(area.minX().value())));
        const int right = std::min(width(), int(std::ceil(area.maxX().value())));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (value ? pixel(x, y) == *value : painted(x, y))
                    return true;
        return false;
    }
    bool anyPixelIn(const Rect& area, std::uint32_t value) const { return anyPaintedIn(area, value); }

private:
    Graphics::SurfaceHandle surface_;
    Graphics::ContextHandle context_;
};

TEST(TextLayoutDrawing, GlyphsLandWhereTheLayoutPutsTheirInk) {
    // Two centred lines of different widths, in a frame wider than both.
    const TextLayout layout = sharedEngine().layout(
        TextLayoutRequest::storedFrame("I\nWWWW", *Rect::make(0, 0, 240, 120), liberationSans, 40, 1.25, 0,
                                       TextAlign::Kind::center, VerticalAlign::Kind::middle));
    ASSERT_TRUE(layout.isLaidOut());
    Canvas canvas(240, 120);
    TextLayoutDrawing::draw(layout, canvas.context(), RenderColor::make(0, 0, 1, 1));

    for (const TextLine& line : layout.lines) {
        SCOPED_TRACE(line.content);
        ASSERT_TRUE(line.inkBounds);
        EXPECT_TRUE(canvas.anyPaintedIn(*line.inkBounds));
        // Stems are solid blue.
        EXPECT_TRUE(canvas.anyPixelIn(*line.inkBounds, 0xFF0000FFu));
    }
    // Nothing is painted outside the lines' ink (anti-aliasing reaches at most a pixel beyond it).
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (!canvas.painted(x, y))
                continue;
            const Point centre = *Point::make(x + 0.5, y + 0.5);
            const bool nearInk = std::ranges::any_of(layout.lines, [&](const TextLine& line) {
                return line.inkBounds && line.inkBounds->expanded(*Scalar::make(1.5))->contains(centre);
            });
            ASSERT_TRUE(nearInk) << "stray ink at " << x << ", " << y;
        }
}

TEST(TextLayoutDrawing, FailedOrClearLayoutsDrawNothing) {
    Canvas canvas(100, 60);
    TextLayoutDrawing::draw(sharedEngine().layout(intrinsic("abc", liberationSans, 0)), canvas.context(),
                            RenderColor::make(0, 0, 0, 1));
    TextLayoutDrawing::draw(sharedEngine().layout(intrinsic("abc")), canvas.context(), RenderColor::clear());
    EXPECT_FALSE(canvas.anyPaintedIn(*Rect::make(0, 0, 100, 60)));
    // Drawing leaves the context as it was.
    EXPECT_EQ(cairo_status(canvas.context()), CAIRO_STATUS_SUCCESS);
    double red = -1, green = -1, blue = -1, alpha = -1;
    cairo_pattern_get_rgba(cairo_get_source(canvas.context()), &red, &green, &blue, &alpha);
    EXPECT_EQ(alpha, 1); // cairo's default opaque black source
}

} // namespace
} // namespace vantiro
