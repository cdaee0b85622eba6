/*
 * Checks the two layers that follow a drag, the draft preview and the interaction overlays.
 * DragFixture opens a gesture on every element, dragTo feeds moved states into the store, and the
 * projection presents them to the layers. A layer's own drawing is then compared with the same
 * state painted afresh by the painters alone. The draft can keep a picture and copy it at an
 * offset, and the drawCount of its movingImage tells whether that picture was reused or drawn
 * again.
 */
#include "DrawEditor/Canvas/CanvasProjection.hpp"
#include "DrawEditor/CanvasLayers/CanvasLayerView.hpp"
#include "DrawEditor/Painters/ArrowBindingHintPainter.hpp"
#include "DrawEditor/Painters/ArrowBindingStubPainter.hpp"
#include "DrawEditor/Painters/DraftScenePainter.hpp"
#include "DrawEditor/Painters/SelectionHandlePainter.hpp"
#include "DrawEditor/Painters/SelectionOverlayPainter.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "tests/DrawEditor/Canvas/CanvasTestSupport.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {

// Hatched, cross-hatched, zig-zag and solid shapes with solid and dashed strokes, some turned, and a text.
std::vector<Element> movingShapes(int count) {
    // Eight shapes to a row, 42.3 points apart across and 31.7 down: 12 shapes fill a row and a
    // half, 48 reach down to about y 222, and 80 run past the bottom of a 300-point view. The text
    // comes last, so a scene has one element more than the count.
    std::vector<Element> elements;
    for (int index = 0; index < count; ++index)
        elements.push_back(
            variedStyle(rectangle("s" + std::to_string(index), 30 + (index % 8) * 42.3,
                                  40 + (index / 8) * 31.7, 34.2, 23.9, turned(index % 5 == 0 ? 0.3 : 0.0)),
                        index));
    elements.push_back(text("words", 120.4, 210.6));
    return elements;
}

Element movedBy(const Element& element, double dx, double dy) {
    ElementCommon common = element.common();
    // Refers to the very field assigned next; this works because Rect::make has read all four
    // numbers before the assignment writes.
    const Rect& frame = common.geometry.frame;
    common.geometry.frame = *Rect::make(frame.minX().value() + dx, frame.minY().value() + dy,
                                        frame.width().value(), frame.height().value());
    return element.withCommon(std::move(common));
}

// A 400 × 300 view at two device pixels per point, every element of the scene dragged.
struct DragFixture {
    std::vector<Element> elements;
    std::shared_ptr<EditorStore> store;
    EditorSession session;
    std::shared_ptr<CanvasViewportState> viewportState;
    std::shared_ptr<CanvasProjection> projection;
    DraftSceneView draft;
    InteractionView overlays;
    Executor executor{2};

    // The elements member is declared first and so initialised first; the store must be built from
    // it, not from scene, which has been moved from. The gesture opened at the end names every
    // element as a target and stays open for the dragTo calls.
    explicit DragFixture(std::vector<Element> scene)
        : elements(std::move(scene)), store(storeOf(elements)), session(store, ToolID::select, false, true),
          viewportState(std::make_shared<CanvasViewportState>(viewport(0, 0, 1))),
          projection(CanvasProjection::make(store, session, viewportState, metrics(0, 0, 400, 300, 2.0))) {
        for (CanvasLayerView* layer : std::initializer_list<CanvasLayerView*>{&draft, &overlays}) {
            layer->setProjection(projection);
            layer->setExecutor(&executor);
        }
        std::vector<GestureTarget> targets;
        for (const Element& element : elements)
            targets.push_back(GestureTarget::existing(element.id()));
        EXPECT_TRUE(store->beginGesture(GestureID{1}, "Move", targets).has_value());
    }

    // Offsets are measured from the starting elements, not from the last drag, so dragTo(0, 0)
    // after other moves puts everything back.
    std::vector<ElementState> states(double dx, double dy) const {
        std::vector<ElementState> result;
        for (std::size_t index = 0; index < elements.size(); ++index)
            result.push_back({movedBy(elements[index], dx, dy), static_cast<std::int64_t>(index)});
        return result;
    }
    // A failed assertion ends only this function; the test that called it runs on.
    void dragTo(double dx, double dy) {
        ASSERT_TRUE(store->updateGesture(GestureID{1}, states(dx, dy)).has_value());
    }
    void selectAll() {
        std::unordered_set<ElementID> all;
        for (const Element& element : elements)
            all.insert(element.id());
        session.select(all);
    }

    // The layer drawn into a new image, as the canvas draws it after a change.
    std::vector<unsigned char> layer(CanvasLayerView& drawn, double scale = 2.0) {
        // The image is new for every call, so whatever is carried from one frame to the next must
        // come from what the layer itself keeps.
        CanvasImage image(400, 300, scale);
        drawn.draw(image.context(), *Rect::make(0, 0, 400, 300));
        return image.bytes();
    }
    // The preview drawn by the painter alone, without any picture kept from before.
    std::vector<unsigned char> previewRedrawn(double scale = 2.0) {
        CanvasImage image(400, 300, scale);
        DraftScenePainter::paint(projection->preview(), projection->snapshot(),
                                 projection->committedBoundLabel(), projection->transform(), image.context());
        return image.bytes();
    }
    // The overlays stroked by the painters alone, in the interaction layer's order.
    std::vector<unsigned char> overlaysRedrawn() {
        CanvasImage image(400, 300, 2.0);
        cairo_t* context = image.context();
        const ViewportTransform transform = projection->transform();
        // The order decides which stroke lies on top where overlays cross, so it has to follow the
        // layer's.
        SelectionOverlayPainter::paintFocusedGroupFrame(projection->focusedGroupFrame(), context);
        ArrowBindingStubPainter::paint(projection->arrowBindingStub(), context);
        SelectionOverlayPainter::paint(projection->selectionPresentation(), transform, context);
        SelectionHandlePainter::paint(projection->handleLayout(), projection->activeTransformAffordance(),
                                      context);
        ArrowBindingHintPainter::paint(projection->arrowBindingHint(), context);
        return image.bytes();
    }
};

// Equal pictures, or how many device pixels differ and the first of them (rows of `width` pixels).
// With a tolerance, pixels may differ by that many steps (antialiasing).
testing::AssertionResult samePixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                                    int width = 800, int tolerance = 0) {
    if (a.size() != b.size())
        return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    std::size_t differing = 0, first = 0;
    int largest = 0;
    for (std::size_t index = 0; index < a.size(); index += 4) {
        int step = 0;
        for (std::size_t channel = 0; channel < 4; ++channel)
            step = std::max(step, std::abs(int(a[index + channel]) - int(b[index + channel])));
        // The counter's old value of 0 marks the first differing pixel; later ones are counted
        // without replacing it.
        if (step > 0 && differing++ == 0)
            first = index / 4;
        largest = std::max(largest, step);
    }
    // The tolerance limits the largest step, not the number of pixels: at 16, any number of pixels
    // off by 16 pass, and a single one off by 17 fails.
    if (differing == 0 || largest <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << differing << " pixels differ, by " << largest << " at most, the first at (" << first % width
           << ", " << first / width << ")";
}

} // namespace

// The cases share one fixture, so a single picture has to serve every step. At two pixels per
// point each offset is whole: 0.5 points are 1 pixel, 97.5 are 195 and the pan of 7.5 is 15. The
// copy must then match a redraw exactly, apart from the case with a tolerance.
TEST(MovingLayer, APreviewMovedByWholeDevicePixelsIsTheFirstPictureCopiedAndEqualsARedraw) {
    DragFixture f(movingShapes(12));
    f.dragTo(0, 0);
    EXPECT_TRUE(samePixels(f.layer(f.draft), f.previewRedrawn()));
    ASSERT_EQ(f.draft.movingImage().drawCount(), 1);
    struct Case {
        const char* label;
        double dx, dy;
        // The view's origin moves too (a pan during the drag), by half points: whole device pixels.
        double panX;
        // A redraw lays the pattern fills of shapes the view's edge cuts over the view, the picture over
        // the whole shapes: the hatching's antialiasing may differ by a few steps there.
        int tolerance = 0;
    };
    const Case cases[] = {
        {"half a point right", 0.5, 0, 0},
        {"up and left", -3, -2.5, 0},
        {"far, partly out of the view", 140, 97.5, 0, 16},
        {"panned while dragged", 12, 4, 7.5},
        {"back home", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        f.viewportState->setViewport(viewport(c.panX, 0, 1));
        f.dragTo(c.dx, c.dy);
        EXPECT_TRUE(samePixels(f.layer(f.draft), f.previewRedrawn(), 800, c.tolerance));
        EXPECT_EQ(f.draft.movingImage().drawCount(), 1);
    }
}

TEST(MovingLayer, APreviewOffAWholeDevicePixelLandsOnTheNearestOne) {
    DragFixture f(movingShapes(12));
    f.dragTo(0, 0);
    f.layer(f.draft);
    // 0.3 points are 0.6 device pixels: shown one pixel, half a point, along.
    f.dragTo(0.3, -0.2);
    const std::vector<unsigned char> shown = f.layer(f.draft);
    EXPECT_EQ(f.draft.movingImage().drawCount(), 1);
    f.dragTo(0.5, 0);
    EXPECT_TRUE(samePixels(shown, f.previewRedrawn()));
}

// Each case starts with a picture drawn once and reused once, then makes one change that moving
// the picture cannot follow. A count of 2 means a second picture was drawn. A count of 1 means the
// preview went straight to the layer, as at zoom 1.5, where the shapes' right end at about 360
// points lands near 540 in a 400-point view.
TEST(MovingLayer, IsDrawnAgainWhenTheSetTheZoomTheScaleOrAnElementChanges) {
    struct Case {
        const char* label;
        std::function<void(DragFixture&)> change;
        double scale = 2.0;
        // A preview that no longer fits the view is drawn straight onto the layer in bands, not into a
        // picture; the canvas tests compare those frames with a fresh canvas.
        int picturesDrawn = 2;
    };
    const Case cases[] = {
        {"zoomed (past this small view)",
         [](DragFixture& f) { f.viewportState->setViewport(viewport(0, 0, 1.5)); }, 2.0, 1},
        {"drawn at another device scale", [](DragFixture&) {}, 1.0},
        {"moved beyond the margin (and out of this small view)",
         [](DragFixture& f) { f.dragTo(MovingLayerImage::margin + 20, 0); }, 2.0, 1},
        {"one element restyled",
         [](DragFixture& f) {
             // The offset (1, 1) is the one already shown, so the restyled element is the only
             // difference from the last frame.
             std::vector<ElementState> states = f.states(1, 1);
             ElementCommon common = states[3].element.common();
             common.style = *ElementStyle::make(ColorString{"#e03131"}, common.style.backgroundColor(),
                                                common.style.fillStyle(), common.style.strokeWidth(),
                                                common.style.strokeStyle(), common.style.roughness(),
                                                common.style.roundness(), common.style.opacity());
             states[3].element = states[3].element.withCommon(std::move(common));
             ASSERT_TRUE(f.store->updateGesture(GestureID{1}, states).has_value());
         }},
        {"one element resized",
         [](DragFixture& f) {
             std::vector<ElementState> states = f.states(1, 1);
             ElementCommon common = states[0].element.common();
             const Rect& frame = common.geometry.frame;
             // The element keeps its shown corner and grows 10 wider, which no shift of the
             // picture can reproduce.
             common.geometry.frame = *Rect::make(frame.minX().value(), frame.minY().value(),
                                                 frame.width().value() + 10, frame.height().value());
             states[0].element = states[0].element.withCommon(std::move(common));
             ASSERT_TRUE(f.store->updateGesture(GestureID{1}, states).has_value());
         }},
        {"one element fewer (deleted by the gesture)",
         [](DragFixture& f) {
             // The deleted element stays in the list with its flag set, so the update still names
             // every target.
             std::vector<ElementState> states = f.states(1, 1);
             ElementCommon common = states[5].element.common();
             common.isDeleted = true;
             states[5].element = states[5].element.withCommon(std::move(common));
             ASSERT_TRUE(f.store->updateGesture(GestureID{1}, states).has_value());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DragFixture f(movingShapes(12));
        f.dragTo(0, 0);
        f.layer(f.draft);
        f.dragTo(1, 1);
        f.layer(f.draft);
        // Shows that the move to (1, 1) reused the picture; without this, a later count of 2 could
        // come from the drag and not from the change.
        ASSERT_EQ(f.draft.movingImage().drawCount(), 1);
        c.change(f);
        // The scale case changes just the image passed to draw, which the layer cannot know
        // beforehand, so the display request is checked for the other cases alone.
        if (c.scale == 2.0) {
            ASSERT_TRUE(f.draft.requestDisplayIfNeeded());
        }
        const std::vector<unsigned char> shown = f.layer(f.draft, c.scale);
        EXPECT_EQ(f.draft.movingImage().drawCount(), c.picturesDrawn);
        if (c.picturesDrawn == 2) {
            EXPECT_TRUE(samePixels(shown, f.previewRedrawn(c.scale), c.scale == 2.0 ? 800 : 400));
        }
    }
}

// The drag by (-6, 3.5) points is (-12, 7) device pixels. Every pixel is compared with the first
// frame rather than with a redraw, which tests the copy itself.
TEST(MovingLayer, ALargePreviewDrawnInBandsIsCopiedAtItsOffset) {
    // Enough elements for the preview to be drawn in bands on the canvas's threads, and a copy large
    // enough to be made in bands too.
    DragFixture f(movingShapes(48));
    f.dragTo(0, 0);
    const std::vector<unsigned char> first = f.layer(f.draft);
    f.dragTo(-6, 3.5);
    const std::vector<unsigned char> moved = f.layer(f.draft);
    EXPECT_EQ(f.draft.movingImage().drawCount(), 1);
    // The first picture shifted by 12 and 7 device pixels, row by row.
    const int width = 800, height = 600, stride = width * 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each pixel now shows what stood 12 columns to its right and 7 rows higher. Where
            // that falls outside the first frame, zero is expected: the shapes lie well inside the
            // view, so the move brings nothing in from beyond its edges.
            const int fromX = x + 12, fromY = y - 7;
            const bool inside = fromX >= 0 && fromX < width && fromY >= 0 && fromY < height;
            for (int channel = 0; channel < 4; ++channel) {
                const unsigned char expected =
                    inside ? first[static_cast<std::size_t>(fromY * stride + fromX * 4 + channel)] : 0;
                ASSERT_EQ(moved[static_cast<std::size_t>(y * stride + x * 4 + channel)], expected)
                    << x << ", " << y;
            }
        }
}

// At zoom 0.8 and scale 2 one unit is 1.6 device pixels: the step (-2.5, 3.75) moves by (-4, 6),
// whole pixels, while -2.3 gives -3.68 and falls between two. The overlays must match the painters
// exactly at each step, and again after the commit.
TEST(MovingLayer, ALargeSelectionsTracesFollowTheDragAndAreStrokedWhereTheyStandOnceCommitted) {
    DragFixture f(movingShapes(80));
    f.viewportState->setViewport(viewport(0, 0, 0.8));
    f.selectAll();
    const double steps[][2] = {{0, 0}, {-2.5, 3.75}, {-2.3, 3.75}};
    for (const auto& step : steps) {
        f.dragTo(step[0], step[1]);
        EXPECT_TRUE(samePixels(f.layer(f.overlays), f.overlaysRedrawn()));
    }
    // Commits the states of the last step, so nothing moves between the two comparisons.
    ASSERT_TRUE(f.store->commitGesture(GestureID{1}, f.states(-2.3, 3.75)).has_value());
    // Once committed, the draft layer has no preview left to show. The cast reaches the overload
    // without arguments that CanvasLayerView offers.
    EXPECT_TRUE(static_cast<CanvasLayerView&>(f.draft).paintsNothing());
    EXPECT_TRUE(samePixels(f.layer(f.overlays), f.overlaysRedrawn()));
}

// At zoom 1 without a pan, scene units and view points agree, so the two rectangles can be
// compared directly, with one point of slack on each side.
TEST(MovingLayer, TheOverlaysPaintedAreaHoldsEveryTrace) {
    DragFixture f(movingShapes(80));
    f.selectAll();
    f.dragTo(5, 0);
    const LayerPaintedArea area = static_cast<CanvasLayerView&>(f.overlays).paintedArea(2.0);
    // Whether the area is known and whether it holds anything are separate answers; both must be
    // yes before the bounds are read.
    ASSERT_TRUE(area.isKnown);
    ASSERT_TRUE(area.bounds.has_value());
    const std::optional<Rect> traced = selectionTracesArea(f.projection->selectionPresentation().traces);
    ASSERT_TRUE(traced.has_value());
    EXPECT_LE(area.bounds->minX().value(), traced->minX().value() + 1);
    EXPECT_LE(area.bounds->minY().value(), traced->minY().value() + 1);
    EXPECT_GE(area.bounds->maxX().value(), std::min(traced->maxX().value(), 400.0) - 1);
    // The ten rows reach to about y 349 while the view ends at 300, so the traces are cut to the
    // view first; the layer need not claim what lies outside it.
    EXPECT_GE(area.bounds->maxY().value(), std::min(traced->maxY().value(), 300.0) - 1);
}
