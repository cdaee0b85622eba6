/*
 * Runs one TextLayoutEngine from six threads, each laying out and drawing the same ten requests
 * three times, and compares the kept layouts once runTogether has returned. The catalog behind the
 * engine is the shared state. Each thread has its own cairo surface, context and result vector, so
 * a disagreement points at the layout or font code.
 */
#include "DrawRendering/Graphics/CairoHandles.hpp"
#include "DrawRendering/Renderer/TextLayoutDrawing.hpp"
#include "DrawRendering/Text/TextLayoutEngine.hpp"

#include "RenderingTestSupport.hpp"

#include "tests/Common/TogetherOnThreads.hpp"

#include <gtest/gtest.h>

#include <cairo.h>
#include <thread>

namespace vantiro {
namespace {

using namespace RenderingTest;

// Layout runs on the main thread and in export tasks at once: threads sharing one fresh catalog, loading
// its fonts for the first time, laying out and drawing, must agree with a layout made alone.
TEST(TextLayoutConcurrency, ThreadsSharingACatalogAgreeWithALoneLayout) {
    auto catalog = std::make_shared<TextFontCatalog>(std::make_shared<RecordingFontResources>());
    const TextLayoutEngine engine(catalog);
    std::vector<TextLayoutRequest> requests;
    for (std::int64_t family : {1, 3, 5, 6, 7, 8, 9, 10, 2, 4})
        requests.push_back(
            constrained(90, "Shared fonts \u6f22\u5b57 wrap here \U0001F600", OpenInteger{family}));

    constexpr int threadCount = 6;
    std::vector<std::vector<TextLayout>> results(threadCount);
    TestThreads::runTogether(threadCount, [&](std::size_t index) {
        const int t = static_cast<int>(index);
        const Graphics::SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 200));
        const Graphics::ContextHandle context(cairo_create(surface.get()));
        for (int round = 0; round < 3; ++round)
            for (std::size_t i = 0; i < requests.size(); ++i) {
                // Thread t starts at request t, so the threads begin on different families: thread
                // 2 goes 2, 3, ... 9, 0, 1.
                const TextLayoutRequest& request =
                    requests[(i + static_cast<std::size_t>(t)) % requests.size()];
                TextLayout layout = engine.layout(request);
                TextLayoutDrawing::draw(layout, context.get(), RenderColor::make(0, 0, 0, 1));
                // Keeping only the first round leaves ten layouts per thread, made while the
                // catalog was fresh.
                if (round == 0)
                    results[static_cast<std::size_t>(t)].push_back(std::move(layout));
            }
    });

    for (int t = 0; t < threadCount; ++t)
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const TextLayout& layout = results[static_cast<std::size_t>(t)][i];
            EXPECT_TRUE(layout.isLaidOut());
            // Results are stored in each thread's rotated order, so requests[i] would be the wrong
            // partner; the layout's own request is laid out again instead.
            EXPECT_EQ(layout, engine.layout(layout.request));
        }
}

} // namespace
} // namespace vantiro
