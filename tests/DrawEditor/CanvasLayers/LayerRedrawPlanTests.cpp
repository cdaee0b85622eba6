/*
 * Checks the decisions taken before a canvas layer is redrawn: which device pixels to clear and
 * paint, whether kept pixels can be moved instead, and what to record for the next frame. The plan
 * cases script a layer's answers, describe its image by a LayerImageRecord and a LayerRedrawFrame,
 * and compare the plan that comes back; nothing is painted. Two tests check the area calculations
 * directly, and the last runs the pixel move itself on a small padded buffer.
 */
#include "DrawEditor/CanvasLayers/LayerRedrawPlan.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {

// A layer whose answers the case sets: whether it fills every pixel, shows nothing, and where it paints.
struct ScriptedLayer final : CanvasLayerView {
    // The defaults describe an overlay: it leaves pixels unfilled, has something to show and keeps
    // no pixels from one frame to the next. Cases override single answers.
    bool fills = false;
    bool showsNothing = false;
    LayerPaintedArea area;
    std::optional<LayerPixelShift> shift;

    bool fillsEveryPixel() const override { return fills; }
    std::optional<LayerPixelShift> keptPixelShift(double) const override { return shift; }
    bool paintsNothing(const CanvasProjection&) const override { return showsNothing; }
    LayerPaintedArea paintedArea(const CanvasProjection&, double) override { return area; }
};

// The member order matters: the session needs the store, and the projection needs store, session
// and viewport state. The layer is given the projection because plan receives none of its own.
struct RedrawFixture {
    std::shared_ptr<EditorStore> store = storeOf({});
    EditorSession session{store, ToolID::select, false, true};
    std::shared_ptr<CanvasViewportState> viewportState =
        std::make_shared<CanvasViewportState>(viewport(0, 0, 1));
    std::shared_ptr<CanvasProjection> projection =
        CanvasProjection::make(store, session, viewportState, metrics(0, 0, 100, 50, 1.0));
    ScriptedLayer layer;

    RedrawFixture() { layer.setProjection(projection); }
};

// Rect::make yields an optional, and an empty one handed to within means a layer that paints
// nothing, so the numbers passed here must make a valid rectangle.
LayerPaintedArea paintsWithin(double x, double y, double width, double height) {
    return LayerPaintedArea::within(Rect::make(x, y, width, height));
}

// A 100 × 50 view at one device pixel per view point, its image kept from the last frame.
LayerRedrawFrame keptFrame() {
    return {QSize(100, 50), 1.0, 100.0, 50.0, false, false};
}

} // namespace

// A regional redraw covers the old and new areas united. In the first case the new area grows to
// 18..32 across and 18..27 down, and joined with the old square of 0..10 gives 0, 0, 32 × 27. An
// unknown area on either side, or a refitted image, falls back to the whole image.
TEST(LayerRedrawPlan, OverlayLayersRedrawOnlyTheirOldAndNewAreasWhenBothAreKnown) {
    const QRect whole(0, 0, 100, 50);
    struct Case {
        const char* label;
        std::optional<QRect> before;
        LayerPaintedArea now;
        bool isRefit;
        QRect area;
        // Regional does not mean small: the clipped case covers the whole image and still counts
        // as regional.
        bool isRegional;
    };
    const Case cases[] = {
        // The new area grows by two pixels on every side for antialiasing.
        {"both known", QRect(0, 0, 10, 10), paintsWithin(20, 20, 10, 5), false, QRect(0, 0, 32, 27), true},
        {"both known, clipped to the image", QRect(0, 0, 10, 10), paintsWithin(95, 45, 20, 20), false,
         QRect(0, 0, 100, 50), true},
        {"painting nothing now", QRect(5, 5, 10, 10), LayerPaintedArea::within(std::nullopt), false,
         QRect(5, 5, 10, 10), true},
        {"the old area unknown", std::nullopt, paintsWithin(20, 20, 10, 5), false, whole, false},
        {"the new area unknown", QRect(0, 0, 10, 10), LayerPaintedArea::unknown(), false, whole, false},
        {"the image refitted", QRect(0, 0, 10, 10), paintsWithin(20, 20, 10, 5), true, whole, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RedrawFixture f;
        f.layer.area = c.now;
        LayerRedrawFrame frame = keptFrame();
        frame.isRefit = c.isRefit;
        const LayerRedrawPlan plan = LayerRedraw::plan(f.layer, {false, c.before}, frame);
        EXPECT_EQ(plan.area, c.area);
        EXPECT_EQ(plan.isRegional, c.isRegional);
        // Cleared in every case, regional or whole, because an overlay does not fill its pixels
        // and the old paint would show through.
        EXPECT_TRUE(plan.clearsArea);
        // A layer that paints within no rectangle is still not recorded as blank; that takes a
        // true answer from paintsNothing, as in the next test.
        EXPECT_FALSE(plan.next.isBlank);
    }
}

// An image that is already clear needs no work at all; clearing is asked for when it held paint or
// is new. Whether the earlier painted area was known makes no difference.
TEST(LayerRedrawPlan, ABlankLayerKeepsItsClearedImageUnlessItHeldPaintOrIsNew) {
    struct Case {
        const char* label;
        LayerImageRecord before;
        bool isNewImage;
        bool clearsArea;
    };
    const Case cases[] = {
        {"blank before", {true, std::nullopt}, false, false},
        {"blank before, in a new image", {true, std::nullopt}, true, true},
        {"painted before", {false, std::nullopt}, false, true},
        {"painted a known area before", {false, QRect(10, 10, 5, 5)}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RedrawFixture f;
        f.layer.showsNothing = true;
        LayerRedrawFrame frame = keptFrame();
        frame.isNewImage = c.isNewImage;
        frame.isRefit = c.isNewImage;
        const LayerRedrawPlan plan = LayerRedraw::plan(f.layer, c.before, frame);
        EXPECT_EQ(plan.clearsArea, c.clearsArea);
        EXPECT_FALSE(plan.paints);
        // The record turns blank with a known, empty area, which is not the same as an unknown
        // one.
        EXPECT_EQ(plan.next, (LayerImageRecord{true, QRect()}));
    }
}

// A layer that fills every pixel overwrites the old picture, so clearing first would be wasted. At
// a width of 99.5 the last pixel column is only half covered and would blend with what it held, so
// the image is cleared.
TEST(LayerRedrawPlan, TheBackgroundLayerIsClearedOnlyWhenItCannotCoverEveryPixel) {
    struct Case {
        const char* label;
        double width;
        bool isNewImage;
        bool clearsArea;
    };
    const Case cases[] = {
        {"the view ends on a pixel", 100.0, false, false},
        {"the view ends inside a pixel", 99.5, false, true},
        {"a new image", 100.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RedrawFixture f;
        f.layer.fills = true;
        f.layer.area = paintsWithin(0, 0, 10, 10);
        LayerRedrawFrame frame = keptFrame();
        frame.width = c.width;
        frame.isNewImage = c.isNewImage;
        const LayerRedrawPlan plan = LayerRedraw::plan(f.layer, {false, QRect(0, 0, 10, 10)}, frame);
        EXPECT_EQ(plan.clearsArea, c.clearsArea);
        // The whole image, although both areas are known: a filling layer does not take the
        // regional path.
        EXPECT_EQ(plan.area, QRect(0, 0, 100, 50));
        EXPECT_FALSE(plan.isRegional);
        EXPECT_TRUE(plan.paints);
        // The whole image drawn: a later pan can move it.
        EXPECT_EQ(plan.next, (LayerImageRecord{false, std::nullopt, true}));
    }
}

// No value stands for the whole view. In these steps a rectangle comes back only with a known old
// area, a true third argument and a layer that does not fill every pixel.
TEST(LayerRedrawPlan, ADisplayRequestRepaintsTheWholeViewUnlessTheOverlayKnowsBothAreas) {
    RedrawFixture f;
    f.layer.area = paintsWithin(20, 20, 10, 5);
    const LayerImageRecord known{false, QRect(0, 0, 10, 10)};
    EXPECT_EQ(LayerRedraw::repaintedPixels(f.layer, known, true, 1.0, QSize(100, 50)), QRect(0, 0, 32, 27));
    EXPECT_EQ(LayerRedraw::repaintedPixels(f.layer, known, false, 1.0, QSize(100, 50)), std::nullopt);
    EXPECT_EQ(LayerRedraw::repaintedPixels(f.layer, {false, std::nullopt}, true, 1.0, QSize(100, 50)),
              std::nullopt);
    f.layer.fills = true;
    EXPECT_EQ(LayerRedraw::repaintedPixels(f.layer, known, true, 1.0, QSize(100, 50)), std::nullopt);
}

// At scale 2 the points 10..15 become pixels 20..30, and the growth by two pixels comes after
// scaling, giving 18..32. An area outside the image and a layer painting nothing both give an
// empty rectangle, while an unknown area gives no value; the two must be kept apart.
TEST(LayerRedrawPlan, APaintedAreaBecomesDevicePixelsAtTheScale) {
    EXPECT_EQ(LayerRedraw::paintedPixels(paintsWithin(10, 10, 5, 5), 2.0, QSize(200, 100)),
              QRect(18, 18, 14, 14));
    EXPECT_EQ(LayerRedraw::paintedPixels(paintsWithin(500, 500, 5, 5), 2.0, QSize(200, 100)), QRect());
    EXPECT_EQ(LayerRedraw::paintedPixels(LayerPaintedArea::within(std::nullopt), 2.0, QSize(200, 100)),
              QRect());
    EXPECT_EQ(LayerRedraw::paintedPixels(LayerPaintedArea::unknown(), 2.0, QSize(200, 100)), std::nullopt);
}

// The background layer keeps its image under a move of whole pixels: the pixels move, and only what the
// move uncovered is drawn, with a column at the far side at a sideways move; anything that stops the image
// from being kept draws it whole.
TEST(LayerRedrawPlan, TheBackgroundLayerMovesItsKeptPixelsAndDrawsWhatTheMoveUncovered) {
    const QRect whole(0, 0, 100, 50);
    struct Case {
        const char* label;
        std::optional<LayerPixelShift> shift;
        bool holdsLastDraw = true;
        bool isNewImage = false;
        double width = 100.0;
        std::optional<QPoint> moved;
        std::vector<QRect> parts;
        QRect area;
        bool paints = true;
    };
    // Moving right by 7 uncovers columns 0 to 6 and also redraws column 99. The move by (-1, 49)
    // keeps a single row: the top 49 rows, the uncovered column 99 and the far column 0 are drawn.
    // A move by the full width or height leaves nothing to keep.
    const Case cases[] = {
        {"right",
         LayerPixelShift{7, 0},
         true,
         false,
         100.0,
         QPoint(7, 0),
         {QRect(0, 0, 7, 50), QRect(99, 0, 1, 50)},
         whole,
         true},
        {"left",
         LayerPixelShift{-12, 0},
         true,
         false,
         100.0,
         QPoint(-12, 0),
         {QRect(88, 0, 12, 50), QRect(0, 0, 1, 50)},
         whole,
         true},
        {"up",
         LayerPixelShift{0, -3},
         true,
         false,
         100.0,
         QPoint(0, -3),
         {QRect(0, 47, 100, 3)},
         whole,
         true},
        {"down and left",
         LayerPixelShift{-1, 49},
         true,
         false,
         100.0,
         QPoint(-1, 49),
         {QRect(0, 0, 100, 49), QRect(99, 0, 1, 50), QRect(0, 0, 1, 50)},
         whole,
         true},
        {"not at all: nothing drawn",
         LayerPixelShift{0, 0},
         true,
         false,
         100.0,
         QPoint(0, 0),
         {},
         QRect(),
         false},
        {"past the whole width", LayerPixelShift{100, 0}, true, false, 100.0, std::nullopt, {}, whole, true},
        {"past the whole height", LayerPixelShift{0, -50}, true, false, 100.0, std::nullopt, {}, whole, true},
        {"the layer keeps nothing", std::nullopt, true, false, 100.0, std::nullopt, {}, whole, true},
        {"the image not holding the last draw",
         LayerPixelShift{7, 0},
         false,
         false,
         100.0,
         std::nullopt,
         {},
         whole,
         true},
        {"a new image", LayerPixelShift{7, 0}, true, true, 100.0, std::nullopt, {}, whole, true},
        {"the view ends inside a pixel",
         LayerPixelShift{7, 0},
         true,
         false,
         99.5,
         std::nullopt,
         {},
         whole,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RedrawFixture f;
        f.layer.fills = true;
        f.layer.shift = c.shift;
        LayerRedrawFrame frame = keptFrame();
        frame.isNewImage = c.isNewImage;
        frame.isRefit = c.isNewImage;
        frame.width = c.width;
        LayerImageRecord before;
        before.holdsLastDraw = c.holdsLastDraw;
        const LayerRedrawPlan plan = LayerRedraw::plan(f.layer, before, frame);
        EXPECT_EQ(plan.shift, c.moved);
        if (c.moved) {
            // The parts' order is the plan's own.
            EXPECT_EQ(plan.parts, c.parts);
            // Clearing would wipe the very pixels the move has kept.
            EXPECT_FALSE(plan.clearsArea);
        } else {
            EXPECT_TRUE(plan.parts.empty());
        }
        EXPECT_EQ(plan.area, c.area);
        EXPECT_EQ(plan.paints, c.paints);
        EXPECT_FALSE(plan.isRegional);
        // Moved, redrawn or left alone, the image ends up holding the current picture, so a
        // following frame may move it again.
        EXPECT_TRUE(plan.next.holdsLastDraw);
    }
}

// The move runs in place, where source and destination overlap: copying in the wrong order would
// overwrite pixels before they are read. The shifts go both ways on each axis, up to (4, 3), which
// keeps a single pixel; full-size and zero moves must leave the buffer as it was.
TEST(LayerRedrawPlan, MovingPixelsKeepsEveryPixelThatStaysInTheImage) {
    constexpr int width = 5, height = 4;
    // Each pixel names its own place: column 3 of row 2 holds 0x01000023. Rows stay distinct
    // because the width is below 16.
    const auto original = [](int x, int y) { return static_cast<std::uint32_t>(0x01000000 + y * 16 + x); };
    for (const QPoint shift : {QPoint(1, 0), QPoint(-2, 0), QPoint(0, 1), QPoint(0, -3), QPoint(2, 1),
                               QPoint(-1, -2), QPoint(4, 3), QPoint(5, 0), QPoint(0, -4), QPoint(0, 0)}) {
        SCOPED_TRACE(testing::Message() << shift.x() << ", " << shift.y());
        // Rows padded past the pixels, as an image's rows may be.
        constexpr int rowPixels = width + 2;
        std::vector<std::uint32_t> pixels(rowPixels * height, 0xdeadbeef);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[y * rowPixels + x] = original(x, y);
        const std::vector<std::uint32_t> before = pixels;
        // The row length is in bytes and includes the padding, 7 × 4 = 28, while the width counts
        // just the 5 real pixels.
        LayerRedraw::movePixels(reinterpret_cast<unsigned char*>(pixels.data()), rowPixels * 4, width, height,
                                shift);
        const bool movesAtAll = std::abs(shift.x()) < width && std::abs(shift.y()) < height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < rowPixels; ++x) {
                // Looks back from the target: for a shift of (1, 0), column 1 should hold column
                // 0's value, while column 0 has its source at -1, outside the image, and keeps
                // what it had.
                const int fromX = x - shift.x(), fromY = y - shift.y();
                const bool landed =
                    movesAtAll && x < width && fromX >= 0 && fromX < width && fromY >= 0 && fromY < height;
                // A pixel the move uncovers keeps what it held; the padding is never written.
                const std::uint32_t expected = landed ? original(fromX, fromY) : before[y * rowPixels + x];
                EXPECT_EQ(pixels[y * rowPixels + x], expected) << x << ", " << y;
            }
    }
}
