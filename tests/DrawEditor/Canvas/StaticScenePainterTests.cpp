/*
 * Checks that painting a static scene in pieces, on one thread or several, gives the picture and
 * the report of one plain draw. Most cases go through staticPaintOnce, which paints a snapshot
 * into a fresh image with a fresh cache under the chosen banding and returns the bytes with the
 * paint result. One case renders a hand-built scene through SceneBands itself, to see a refused
 * pattern fill reported. The last keeps one cache over two paints to show what suppression leaves
 * in it.
 */
#include "DrawEditor/Canvas/StaticScenePainter.hpp"
#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "tests/DrawEditor/Canvas/CanvasTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <random>

namespace vantiro {

namespace {

using namespace EditorTest;

// Hatched, cross-hatched and zig-zag shapes, strokes of every style and some rotated, spread over a
// 2,000 × 1,500 scene.
SceneSnapshot staticBusyScene() {
    // The fixed seed makes each call in a run build the same scene, so results from separate calls
    // can be compared. Corners fall from -100 to 1900 across and, by the 0.75 factor, from -75 to
    // 1425 down; every fifth shape is turned, 80 of the 400.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-100, 1900);
    std::uniform_real_distribution<double> side(20, 300);
    std::vector<Element> elements;
    for (int index = 0; index < 400; ++index) {
        elements.push_back(
            variedStyle(rectangle("s" + std::to_string(index), place(random), place(random) * 0.75,
                                  side(random), side(random), turned(index % 5 == 0 ? 0.3 : 0.0)),
                        index));
    }
    return snapshotOf(elements);
}

struct StaticPainted {
    std::vector<unsigned char> bytes;
    StaticScenePaint paint;
};

// A given executor wins and the thread count is then ignored; without one, a count of 1 leaves the
// executor null and other counts start a temporary one. Cache and image are new at each call, so
// no result can lean on an earlier paint.
StaticPainted staticPaintOnce(const SceneSnapshot& snapshot, const ViewportTransform& frame, int threads,
                              bool banded = true, Executor* executor = nullptr, int columnWidth = 0) {
    RenderSceneCache cache;
    const Rect& bounds = frame.metrics().logicalBounds();
    CanvasImage image(static_cast<int>(bounds.width().value()), static_cast<int>(bounds.height().value()),
                      frame.metrics().backingScale().value());
    // Declared out here so that an executor built into it is still alive when paint uses the
    // pointer.
    std::optional<Executor> own;
    SceneBands::Options banding;
    banding.executor = executor != nullptr || threads == 1 ? executor : &own.emplace(threads);
    // A minimum of 0 lets an image of any size be banded, while the largest long is more pixels
    // than an image here can have, which forces one unbanded draw.
    banding.minimumPixels = banded ? 0 : std::numeric_limits<long>::max();
    banding.minimumElements = 0;
    banding.columnWidth = columnWidth;
    const std::unordered_set<ElementID> none;
    StaticScenePaint paint =
        StaticScenePainter::paint({snapshot, none, {}, true, frame, bounds}, cache, image.context(), banding);
    return {image.bytes(), std::move(paint)};
}

// How many bytes differ, and by how much at most.
std::pair<std::size_t, int> staticByteDifference(const std::vector<unsigned char>& a,
                                                 const std::vector<unsigned char>& b) {
    // Both buffers come from the same frame and so have the same length. The count is of bytes,
    // not pixels: one pixel off in three channels counts three times.
    std::size_t count = 0;
    int largest = 0;
    for (std::size_t index = 0; index < a.size() && index < b.size(); ++index)
        if (a[index] != b[index]) {
            ++count;
            largest = std::max(largest, std::abs(int(a[index]) - int(b[index])));
        }
    return {count, largest};
}

} // namespace

// Paints the scene unbanded, banded without an executor, on a temporary executor and on one the
// test owns. At zoom 0.05 the view spans 19,200 × 10,800 scene units, so the whole scene shrinks
// to about a hundred points across.
TEST(StaticScenePainter, BandsOnThreadsPaintAndReportAsOneThread) {
    const SceneSnapshot snapshot = staticBusyScene();
    for (const double zoom : {1.0, 0.6, 0.05}) {
        const ViewportTransform frame(viewport(-30, -20, zoom), metrics(0, 0, 960, 540, 2.0));
        const StaticPainted unbanded = staticPaintOnce(snapshot, frame, 1, false);
        const StaticPainted single = staticPaintOnce(snapshot, frame, 1);
        const StaticPainted threaded = staticPaintOnce(snapshot, frame, 6);
        Executor executor(5);
        const StaticPainted kept = staticPaintOnce(snapshot, frame, 0, true, &executor);
        EXPECT_EQ(threaded.paint, single.paint) << zoom;
        EXPECT_EQ(kept.paint, single.paint) << zoom;
        EXPECT_TRUE(kept.bytes == single.bytes) << zoom;
        EXPECT_EQ(threaded.paint, unbanded.paint) << zoom;
        EXPECT_TRUE(threaded.bytes == single.bytes) << zoom;
        // Against no bands at all, only a few antialiased pixels beside band edges may differ, slightly.
        const auto [count, largest] = staticByteDifference(unbanded.bytes, threaded.bytes);
        EXPECT_LE(largest, 8) << zoom;
        // At 1920 × 1080 device pixels of four bytes the image has 8,294,400 bytes, so fewer than
        // 8,294 may differ.
        EXPECT_LT(count, unbanded.bytes.size() / 1000) << zoom;
        // An element crossing several bands must still count once: the totals add up to the
        // prepared scene, not to a sum over bands.
        EXPECT_EQ(threaded.paint.report.drawnElements + threaded.paint.report.skippedElements,
                  static_cast<std::int64_t>(threaded.paint.preparation.scene.elements.size()))
            << zoom;
    }
}

// The canvas's frames are cut into columns fixed to the drawing as well as into bands: any executor gives the
// same pixels, the report is that of one unbanded draw, and the pixels differ from an unbanded draw's only
// by Cairo's antialiasing along outlines a cut crosses.
TEST(StaticScenePainter, ColumnsPaintAndReportAsOneThread) {
    const SceneSnapshot snapshot = staticBusyScene();
    for (const double zoom : {1.0, 0.6}) {
        const ViewportTransform frame(viewport(-30.3, -20, zoom), metrics(0, 0, 960, 540, 2.0));
        const StaticPainted unbanded = staticPaintOnce(snapshot, frame, 1, false);
        const StaticPainted single = staticPaintOnce(snapshot, frame, 1, true, nullptr, 256);
        const StaticPainted threaded = staticPaintOnce(snapshot, frame, 6, true, nullptr, 256);
        EXPECT_TRUE(threaded.bytes == single.bytes) << zoom;
        EXPECT_EQ(threaded.paint, unbanded.paint) << zoom;
        // Along every cut outline of this hatched scene: about 1% of the bytes, by a few steps.
        const auto [count, largest] = staticByteDifference(unbanded.bytes, threaded.bytes);
        EXPECT_LE(largest, 16) << zoom;
        // A fiftieth of the 8,294,400 bytes is 165,888, about twice the share expected above.
        EXPECT_LT(count, unbanded.bytes.size() / 50) << zoom;
    }
}

// The background and the grid are filled band by band with the elements: the bytes stay those of one
// thread, and with no element cut by a band edge, those of no bands at all.
TEST(StaticScenePainter, BandsFillTheBackgroundAndGridAsOnePaintDoes) {
    // The busy scene checks elements and grid together across threads. The empty one has no
    // outline for a band edge to cut, so it can be held to exact equality even against an unbanded
    // paint.
    SceneSnapshot gridded = staticBusyScene();
    gridded.settings.gridSize = Scalar::make(20);
    SceneSnapshot bare = snapshotOf({});
    bare.settings.gridSize = Scalar::make(20);
    for (const double zoom : {1.0, 0.3}) {
        const ViewportTransform frame(viewport(-30, -20, zoom), metrics(0, 0, 960, 540, 2.0));
        const StaticPainted single = staticPaintOnce(gridded, frame, 1);
        const StaticPainted threaded = staticPaintOnce(gridded, frame, 6);
        EXPECT_TRUE(threaded.bytes == single.bytes) << zoom;
        const StaticPainted bareUnbanded = staticPaintOnce(bare, frame, 1, false);
        const StaticPainted bareThreaded = staticPaintOnce(bare, frame, 6);
        EXPECT_TRUE(bareThreaded.bytes == bareUnbanded.bytes) << zoom;
        // A blank opaque white image consists of 0xff bytes alone. Some other byte must be
        // present, or the equality above would hold just because neither paint drew a grid.
        EXPECT_NE(std::count(bareUnbanded.bytes.begin(), bareUnbanded.bytes.end(), 0xff),
                  static_cast<long>(bareUnbanded.bytes.size()))
            << "the grid drew no dot at " << zoom;
    }
}

// The pattern limit has to be judged for the whole clip. Were each band to judge its own share,
// the big fill would be drawn in bands but refused without them, and the two pictures would
// differ.
TEST(SceneBands, LimitPatternFillsOverTheWholeClipAndReportEachElementOnce) {
    // A hatched shape without a stroke, so that a refused pattern leaves it undrawn and reported: over the
    // whole view it needs some 5,300 lines, more than one fill may have, though one band's share would not.
    Element shape = rectangle("huge", -50000, -50000, 100000, 100000);
    ElementCommon common = shape.common();
    common.style = *ElementStyle::make(ColorString{"#000000"}, ColorString{"#868e96"},
                                       FillStyle(FillStyle::Kind::hachure), *Scalar::make(1.0),
                                       StrokeStyle(StrokeStyle::Kind::solid), OpenInteger{1}, std::nullopt,
                                       Opacity::defaults());
    RenderElement element = *ElementRenderBuilder::build(shape.withCommon(common), std::nullopt).asRendered();
    std::vector<RenderPrimitive> unstroked;
    // Each primitive is rebuilt as a path without its stroke, leaving the fill as the one thing
    // that could draw. The dereference relies on this shape being made of path primitives alone.
    for (const RenderPrimitive& primitive : element.primitives) {
        RenderPathPrimitive path = *primitive.asPath();
        path.stroke.reset();
        unstroked.push_back(path);
    }
    element.primitives = RenderPrimitiveList(std::move(unstroked));
    RenderScene scene;
    scene.elements.push_back(element);
    // Each small shape sits 250 units lower than the last, from 0 to 9,750 of the 10,800 units the
    // view spans, so they spread over the bands.
    for (int index = 0; index < 40; ++index) {
        RenderElement small = *ElementRenderBuilder::build(rectangle("small" + std::to_string(index),
                                                                     index * 500.0, index * 250.0, 300, 300),
                                                           std::nullopt)
                                   .asRendered();
        scene.elements.push_back(small);
    }
    const ViewportTransform frame(viewport(-30, -20, 0.05), metrics(0, 0, 960, 540, 2.0));
    const auto paintBands = [&](int threads, long minimumPixels) {
        CanvasImage image(960, 540, 2.0);
        std::optional<Executor> executor;
        SceneBands::Options options;
        options.executor = threads == 1 ? nullptr : &executor.emplace(threads);
        options.minimumPixels = minimumPixels;
        const RenderReport report =
            SceneBands::render(scene, image.context(), frame.sceneToViewAffineTransform(),
                               RenderCanvasBackgroundPolicy::opaque(RenderColor{1, 1, 1, 1}), options);
        return std::pair(report, image.bytes());
    };
    const auto [unbanded, unbandedBytes] = paintBands(1, std::numeric_limits<long>::max());
    const auto [banded, bandedBytes] = paintBands(6, 0);
    // This has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(unbanded.issues.size(), 1u);
    EXPECT_EQ(unbanded.issues.front().reason, RenderReport::IssueReason::excessivePattern);
    // The refused shape covers the whole view and so every band, yet its issue and its skip may
    // appear only once.
    EXPECT_EQ(banded, unbanded);
    EXPECT_EQ(banded.drawnElements, 40);
    EXPECT_EQ(banded.skippedElements, 1);
    EXPECT_TRUE(bandedBytes == unbandedBytes);
}

// Two ways of not being drawn are told apart: a is suppressed but still prepared, while far, at x
// 5000 in a 100-point view, is culled. One cache serves both paints, so the second shows what the
// first left behind.
TEST(StaticScenePainter, LeavesSuppressedElementsOutButKeepsTheirCacheEntries) {
    const SceneSnapshot snapshot = snapshotOf(
        {rectangle("a", 10, 10, 30, 30), rectangle("b", 60, 10, 30, 30), rectangle("far", 5000, 0, 10, 10)});
    const ViewportTransform frame(viewport(0, 0, 1), metrics(0, 0, 100, 60, 2.0));
    RenderSceneCache cache;
    CanvasImage image(100, 60, 2.0);
    const std::unordered_set<ElementID> suppressed = ids({"a"});
    const StaticScenePaint paint = StaticScenePainter::paint(
        {snapshot, suppressed, {}, false, frame, *Rect::make(0, 0, 100, 60)}, cache, image.context());
    EXPECT_EQ(image.at(10, 20), (Graphics::Pixel{255, 255, 255, 255})); // a's left side: background
    EXPECT_LT(image.at(60, 20).red, 100);                               // b's left side
    EXPECT_EQ(paint.report.drawnElements, 1);
    EXPECT_EQ(paint.preparation.statistics.culled, 1);
    EXPECT_EQ(paint.preparation.scene.elements.size(), 2u);

    CanvasImage again(100, 60, 2.0);
    const StaticScenePaint shown = StaticScenePainter::paint(
        {snapshot, {}, {}, false, frame, *Rect::make(0, 0, 100, 60)}, cache, again.context());
    // No miss means that a's entry was stored although the first paint did not draw it, so showing
    // it needs no rebuild.
    EXPECT_EQ(shown.preparation.statistics.misses, 0);
    EXPECT_EQ(shown.report.drawnElements, 2);
    EXPECT_LT(again.at(10, 20).red, 100);
}

} // namespace vantiro
