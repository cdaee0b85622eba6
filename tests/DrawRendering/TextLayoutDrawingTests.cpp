#include "DrawRendering/Graphics/CairoHandles.hpp"
#include "DrawRendering/Renderer/TextLayoutDrawing.hpp"

#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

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
    void save(const std::string& name) const {
        std::filesystem::create_directories(VANTIRO_SCREENSHOT_FOLDER);
        cairo_surface_write_to_png(surface_.get(),
                                   (std::string(VANTIRO_SCREENSHOT_FOLDER) + "/" + name).c_str());
    }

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
// A colour emoji is a bitmap, not an outline; it must turn with the line it sits in, as its outline
// neighbours do. Drawn in quarter turns about the canvas centre, at either device scale, the text must
// match the upright drawing turned pixel for pixel.
TEST(TextLayoutDrawing, ColourGlyphsTurnWithTheirLine) {
    constexpr int side = 160;
    // The rocket is only in the colour face; the letter comes from the text's own face.
    const auto draw = [&](double fontSize, int quarterTurns, int deviceScale) {
        const TextLayout layout = sharedEngine().layout(TextLayoutRequest::storedFrame(
            "A\U0001F680", *Rect::make(20, 60, 120, 40), liberationSans, fontSize, 1.25, fontSize,
            TextAlign::Kind::center, VerticalAlign::Kind::top));
        auto canvas = std::make_unique<Canvas>(side * deviceScale, side * deviceScale);
        cairo_surface_set_device_scale(cairo_get_target(canvas->context()), deviceScale, deviceScale);
        cairo_translate(canvas->context(), side / 2, side / 2);
        cairo_rotate(canvas->context(), quarterTurns * std::numbers::pi / 2);
        cairo_translate(canvas->context(), -side / 2, -side / 2);
        // The line centred on the canvas, whole at every size.
        if (layout.isLaidOut() && !layout.lines.empty()) {
            const TextLine& line = layout.lines.front();
            cairo_translate(canvas->context(), (side - line.advanceWidth) / 2 - line.origin.x.value(),
                            side / 2 + fontSize * 0.35 - line.origin.y.value());
        }
        TextLayoutDrawing::draw(layout, canvas->context(), RenderColor::make(0, 0, 1, 1));
        return std::make_pair(layout, std::move(canvas));
    };
    // Colour: red and green channels, which the blue letter does not have.
    const auto colour = [](std::uint32_t pixel) {
        return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF);
    };
    for (const double fontSize : {16.0, 36.0, 64.0})
        for (const int deviceScale : {1, 2}) {
            const auto [layout, upright] = draw(fontSize, 0, deviceScale);
            ASSERT_TRUE(layout.isLaidOut());
            ASSERT_EQ(layout.lines.size(), 1u);
            ASSERT_GE(layout.lines.front().runs.size(), 2u) << "the rocket comes from a face of its own";
            const int pixels = side * deviceScale;
            for (const int turns : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "size " << fontSize << ", scale " << deviceScale << ", "
                                                << turns << " quarter turns");
                const auto turned = draw(fontSize, turns, deviceScale).second;
                if (fontSize == 36.0 && deviceScale == 2 && turns == 1) {
                    upright->save("text-colour-emoji-upright.png");
                    turned->save("text-colour-emoji-quarter-turn.png");
                }
                // Glyph positions round to whole device pixels, so the turned drawing may sit a pixel off:
                // the best of the shifts by at most one pixel counts.
                long ink = 0;
                long mismatch = std::numeric_limits<long>::max();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        long shifted = 0;
                        ink = 0;
                        for (int y = 1; y < pixels - 1; ++y)
                            for (int x = 1; x < pixels - 1; ++x) {
                                // Each quarter turn clockwise about the centre takes pixel (x, y) to
                                // (pixels - 1 - y, x).
                                int tx = x;
                                int ty = y;
                                for (int k = 0; k < turns; ++k)
                                    std::tie(tx, ty) = std::make_pair(pixels - 1 - ty, tx);
                                const int expected = colour(upright->pixel(x, y));
                                ink += expected;
                                shifted += std::abs(colour(turned->pixel(tx + dx, ty + dy)) - expected);
                            }
                        mismatch = std::min(mismatch, shifted);
                    }
                ASSERT_GT(ink, 0) << "the rocket was drawn in colour";
                EXPECT_LT(double(mismatch), 0.1 * double(ink)) << "mismatch " << mismatch << " of " << ink;
            }
        }
}

} // namespace vantiro
