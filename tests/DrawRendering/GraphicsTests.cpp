/*
 * Exercises the Cairo-backed image surface and its drawing context: sizes that are refused,
 * painting read back as unpremultiplied pixels, and a PNG round trip. Failures are expected as
 * error values that tell an invalid size from a failed read or write.
 */
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace vantiro {
namespace {

TEST(GraphicsImageSurface, RefusesSizesCairoCannotHold) {
    struct Case {
        const char* label;
        int width;
        int height;
    };
    // Cairo's image surfaces reach at most 32767 pixels a side, so 32768 is the first width too
    // many.
    const Case cases[] = {{"zero width", 0, 10}, {"negative height", 10, -1}, {"too wide", 32768, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto surface = Graphics::ImageSurface::make(c.width, c.height);
        ASSERT_FALSE(surface);
        EXPECT_EQ(surface.error(), Graphics::GraphicsError::invalidSize);
    }
}

TEST(GraphicsImageSurface, ReadsPixelsUnpremultipliedAndRoundTripsThroughPNG) {
    auto surface = Graphics::ImageSurface::make(4, 3);
    ASSERT_TRUE(surface);
    auto context = Graphics::GraphicsContext::make(*surface);
    ASSERT_TRUE(context);
    EXPECT_EQ(surface->pixel(0, 0), (Graphics::Pixel{0, 0, 0, 0}));
    // Half-transparent red, and a non-finite component that must neither reach Cairo nor stop it.
    context->paint(1, 0, 0, 0.5);
    context->paint(NAN, 0, 0, 0);
    EXPECT_TRUE(context->isHealthy());
    const Graphics::Pixel halfRed = surface->pixel(1, 1);
    EXPECT_EQ(halfRed.red, 255);
    EXPECT_EQ(halfRed.green, 0);
    // Half of 255 is 127.5, so the stored alpha may be 127 or 128 depending on rounding.
    EXPECT_NEAR(halfRed.alpha, 128, 1);
    EXPECT_EQ(surface->pixel(4, 0), (Graphics::Pixel{0, 0, 0, 0})); // outside

    // The process id keeps test runs at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vantiro-graphics-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(surface->writePNG(file.string()));
    const auto read = Graphics::ImageSurface::readPNG(file.string());
    // Removed before the result is asserted, so a failed read does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 4);
    EXPECT_EQ(read->height(), 3);
    EXPECT_EQ(read->pixel(2, 2), halfRed);

    EXPECT_EQ(Graphics::ImageSurface::readPNG("/nonexistent/image.png").error(),
              Graphics::GraphicsError::readFailed);
    EXPECT_EQ(surface->writePNG("/nonexistent/folder/image.png").error(),
              Graphics::GraphicsError::writeFailed);
}

} // namespace
} // namespace vantiro
