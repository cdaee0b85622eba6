// The whole road from a document to pixels: a fixture scene with every kind, fill style and arrowhead is
// loaded, built and rendered, and compared with a committed reference image pixel by pixel within a small
// tolerance. VANTIRO_UPDATE_REFERENCE_IMAGES=1 writes the reference anew (look at it before committing).
#include "DrawModel/Values/LiveProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Fonts/RenderingResourceBundle.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Graphics/ImageSurface.hpp"
#include "DrawRendering/Queries/RenderBounds.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"
#include "Platform/Expected.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantiro {
namespace {

constexpr int referencePadding = 10;
// Per channel, out of 255: room for anti-aliasing that differs in the last bit, not for a moved edge.
constexpr int referenceTolerance = 12;

std::string referenceRead(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

Graphics::ImageSurface referenceRender(double scale) {
    setenv(std::string(RenderingResourceBundle::environmentVariable).c_str(), VANTIRO_RENDERING_BUNDLE_SOURCE,
           0);
    const std::string bytes =
        referenceRead(std::filesystem::path(VANTIRO_TEST_FIXTURES) / "reference-scene.json");
    // Without the scene there is no image to compare: the program stops, saying where.
    const DocumentRestoreResult loaded = VANTIRO_MUST(ExcalidrawCodec().decode(bytes, LiveProviders::all()));
    const RenderScene scene = ElementRenderBuilder::buildScene(loaded.scene.snapshot().elements);
    EXPECT_TRUE(scene.omissions.empty());
    const Rect bounds = VANTIRO_MUST(RenderBounds::contentBounds(scene));
    const int width = static_cast<int>(std::ceil(bounds.width().value() * scale)) + 2 * referencePadding;
    const int height = static_cast<int>(std::ceil(bounds.height().value() * scale)) + 2 * referencePadding;
    Graphics::ImageSurface surface = *Graphics::ImageSurface::make(width, height);
    Graphics::GraphicsContext context = *Graphics::GraphicsContext::make(surface);
    context.paint(1, 1, 1, 1);
    const AffineTransform2D transform =
        *AffineTransform2D::make(scale, 0, 0, scale, referencePadding - bounds.minX().value() * scale,
                                 referencePadding - bounds.minY().value() * scale);
    const RenderReport report = CairoRenderer::render(
        scene, context.raw(), transform, RenderCanvasBackgroundPolicy::opaque(RenderColor::make(1, 1, 1, 1)));
    EXPECT_EQ(report.skippedElements, 0);
    EXPECT_TRUE(report.issues.empty());
    EXPECT_TRUE(context.isHealthy());
    return surface;
}

TEST(ReferenceImage, EveryKindFillAndArrowheadLooksAsCommitted) {
    const Graphics::ImageSurface actual = referenceRender(1);
    const std::filesystem::path reference =
        std::filesystem::path(VANTIRO_TEST_FIXTURES) / "reference-scene.png";
    if (std::getenv("VANTIRO_UPDATE_REFERENCE_IMAGES") != nullptr) {
        ASSERT_TRUE(actual.writePNG(reference.string()));
        GTEST_SKIP() << "wrote " << reference;
    }
    const auto expected = Graphics::ImageSurface::readPNG(reference.string());
    ASSERT_TRUE(expected) << "cannot read " << reference;
    ASSERT_EQ(actual.width(), expected->width());
    ASSERT_EQ(actual.height(), expected->height());
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const Graphics::Pixel a = actual.pixel(x, y), e = expected->pixel(x, y);
            const int difference = std::max({std::abs(a.red - e.red), std::abs(a.green - e.green),
                                             std::abs(a.blue - e.blue), std::abs(a.alpha - e.alpha)});
            if (difference > referenceTolerance && ++differing <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs by " << difference;
        }
    if (differing > 0) {
        const std::filesystem::path written =
            std::filesystem::temp_directory_path() / "reference-scene-actual.png";
        (void)actual.writePNG(written.string());
        ADD_FAILURE() << differing << " pixels differ; the rendering is in " << written;
    }
}

} // namespace
} // namespace vantiro
