/*
 * Checks how a banded renderer splits a picture: which tile counts an element, and in what order
 * bands are drawn and handed over. The first test builds a renderer and reads its owners without
 * rendering. The second replaces drawing and taking with callbacks that record what happens and
 * fail at a chosen band, then compares the result of render with that record.
 */
#include "DrawRendering/Renderer/BandedRenderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

namespace vantiro {
namespace {

// The elements share one id, as owners are matched by position and not by id.
RenderElement boundedBy(std::optional<Rect> bounds) {
    RenderElement element{*ElementID::fromRawValue("e"), 0, 0, {}, {}, bounds, {}};
    return element;
}

// Three bands of 10 rows, each in two tiles of 50 columns, under a scene drawn at twice its size.
TEST(BandedRenderer, CountsEachElementInTheTileHoldingTheTopLeftOfItsBounds) {
    struct Case {
        const char* label;
        std::optional<Rect> bounds;
        // Tiles are numbered band by band, left to right: band * 2 + column. Bounds starting at
        // (30, 6) map to (60, 12), which is band 1 and column 1, so tile 3.
        std::uint32_t owner;
    };
    const Case cases[] = {
        {"inside the second band's right tile", Rect::make(30, 6, 5, 5), 3},
        {"on a band's top edge: that band", Rect::make(0, 5, 1, 1), 2},
        {"a hair above a band edge: the band above", Rect::make(24.9, 4.99, 1, 1), 0},
        {"above and left of the picture: the first tile", Rect::make(-40, -40, 100, 100), 0},
        {"below and right of the picture: the last tile", Rect::make(80, 90, 1, 1), 5},
        {"without bounds: the first tile", std::nullopt, 0},
    };
    RenderScene scene;
    for (const Case& c : cases)
        scene.elements.push_back(boundedBy(c.bounds));
    const RenderCanvasBackgroundPolicy background = RenderCanvasBackgroundPolicy::transparent();
    // The 50 by 15 scene region doubles to 100 by 30, which the bands and columns, given as start
    // and length, cover exactly.
    const BandedRenderer renderer(scene, background, *Rect::make(0, 0, 50, 15),
                                  {{{0, 10}, {10, 10}, {20, 10}}, {{0, 50}, {50, 50}}},
                                  [](double x, double y) { return std::pair(2 * x, 2 * y); });
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].label);
        EXPECT_EQ(renderer.owners()[index], cases[index].owner);
    }
}

// Bands are drawn at most a window ahead of the first band not yet taken and taken in order while later
// bands draw, so that no more than a window of drawn bands is ever held; the first failure in band order
// stops the drawing.
TEST(BandedRenderer, TakesEachWindowInOrderAndStopsAtTheFirstFailure) {
    // No band has this number, so it stands both for no failure and for a completed render.
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    struct Case {
        const char* label;
        std::size_t failedDraw, failedTake, stoppedAt;
        // Includes a band whose take failed, since the callback records the band before it reports
        // the failure.
        std::vector<std::size_t> taken;
    };
    const Case cases[] = {
        {"every band taken", none, none, none, {0, 1, 2, 3, 4}},
        {"a failed draw is not taken", 3, none, 3, {0, 1, 2}},
        {"a failed take before a failed draw of its window", 3, 2, 2, {0, 1, 2}},
        {"a failed draw before a failed take of its window", 2, 3, 2, {0, 1}},
        {"a failed take in the last window", none, 4, 4, {0, 1, 2, 3, 4}},
    };
    Executor executor(3);
    const RenderScene scene;
    const RenderCanvasBackgroundPolicy background = RenderCanvasBackgroundPolicy::transparent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BandedRenderer renderer(scene, background, *Rect::make(0, 0, 1, 5),
                                {{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, {{0, 1}}},
                                [](double x, double y) { return std::pair(x, y); });
        // Draws may run on other threads while a band is being taken, so both callbacks lock
        // before they touch the shared counters.
        std::mutex mutex;
        std::size_t held = 0, mostHeld = 0;
        std::vector<std::size_t> taken;
        const BandedRenderer::Policy policy{
            .executor = &executor,
            .window = 2,
            .drawBand =
                [&](std::size_t band) {
                    const std::lock_guard lock(mutex);
                    // Counts bands drawn and not yet taken. A failed draw counts too and is not
                    // subtracted again.
                    mostHeld = std::max(mostHeld, ++held);
                    return band != c.failedDraw;
                },
            .takeBand =
                [&](std::size_t band) {
                    const std::lock_guard lock(mutex);
                    --held;
                    taken.push_back(band);
                    return band != c.failedTake;
                },
        };
        const std::expected<RenderReport, std::size_t> result = renderer.render(policy);
        EXPECT_EQ(result.has_value() ? none : result.error(), c.stoppedAt);
        // Read without the lock, which relies on render returning after its callbacks have ended.
        EXPECT_EQ(taken, c.taken);
        EXPECT_LE(mostHeld, 2u);
    }
}

} // namespace
} // namespace vantiro
