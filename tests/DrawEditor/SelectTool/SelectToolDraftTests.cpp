/*
 * Drives the select tool's draft calculations directly, with no gesture session between the test
 * and the maths. A resize or rotation provider is built from an element at its starting state,
 * then given the grabbed point and the current pointer, and the states it returns are checked
 * against frames and angles worked out by hand. A provider carries state between calls, such as
 * the effective handle after a flip or the last angle, so the order of drafts on one provider
 * matters. Text scaling, snap anchors and the rotation cursor's pixels are checked through their
 * own functions.
 */
#include "DrawEditor/SelectTool/RotationCursor.hpp"
#include "DrawEditor/SelectTool/SelectionResizeDraftProvider.hpp"
#include "DrawEditor/SelectTool/SelectionRotationDraftProvider.hpp"
#include "DrawEditor/SelectTool/SelectionSnapAnchor.hpp"
#include "DrawEditor/SelectTool/StandaloneTextResize.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/LinearEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace vantiro;
using namespace EditorTest;

namespace {
using Kind = SelectionBoxHandleKind;
const GestureModifiers shiftHeld = GestureModifiers::shift();
const GestureModifiers optionHeld = GestureModifiers::option();

// Providers of a throwaway empty store; the elements under test are passed in directly and need
// not be in it.
ElementProviders draftProviders() {
    return storeOf({})->providers();
}

// The grid size is left to the context. The snapping case below, which takes (130, 70) to (140,
// 80), fits a step of 20.
GridSnapContext snapGrid(bool on) {
    return on ? GridSnapContext::make(true, std::nullopt, Scalar::constant(1.0))
              : GridSnapContext::disabled();
}

// Treats the element as state 0 with no bound label. Callers check the pointer before using it.
std::unique_ptr<SelectionResizeDraftProvider> resizing(const Element& element, Kind handle,
                                                       bool snapping = false) {
    return SelectionResizeDraftProvider::make(ElementState{element, 0}, std::nullopt, handle,
                                              draftProviders(), TextLayoutEngineProducer::shared(),
                                              snapGrid(snapping));
}

double degreesToRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
} // namespace

TEST(SelectionResizeDraft, FramesFollowTheHandleAboutTheFixedSide) {
    struct Case {
        const char* label;
        Kind handle;
        // Pointer travel from the grabbed point, in scene units.
        double dx, dy;
        GestureModifiers modifiers;
        bool snapping;
        Rect frame;
        // Handle in effect after the draft; it differs from the pressed one when the drag crosses
        // the fixed side.
        Kind effective;
    };
    // A rectangle at (0, 0) of 100 by 50.
    const Case cases[] = {
        {"bottomRight by (30, 20)",
         Kind::bottomRight,
         30,
         20,
         {},
         false,
         *Rect::make(0, 0, 130, 70),
         Kind::bottomRight},
        {"the handle snaps to (140, 80)",
         Kind::bottomRight,
         30,
         20,
         {},
         true,
         *Rect::make(0, 0, 140, 80),
         Kind::bottomRight},
        {"right past the left side flips",
         Kind::right,
         -130,
         0,
         {},
         false,
         *Rect::make(-30, 0, 30, 50),
         Kind::left},
        {"right to 0.2 keeps the minimum width",
         Kind::right,
         -99.8,
         0,
         {},
         false,
         *Rect::make(0, 0, 1, 50),
         Kind::right},
        {"shift keeps the aspect by the larger factor", Kind::bottomRight, 30, 50, shiftHeld, false,
         *Rect::make(0, 0, 200, 100), Kind::bottomRight},
        {"shift on a side scales the height downward", Kind::right, 100, 0, shiftHeld, false,
         *Rect::make(0, 0, 200, 100), Kind::right},
        {"optionHeld resizes about the centre", Kind::right, -20, 0, optionHeld, false,
         *Rect::make(20, 0, 60, 50), Kind::right},
    };
    // With shift, (30, 50) gives factors 130/100 = 1.3 and 100/50 = 2, and the larger makes 200 by
    // 100. With option, the right side goes to 80 and the left mirrors it to 20, leaving a width
    // of 60. A travel of -130 puts the right side at -30, so the frame spans -30 to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new provider for each case, since the effective handle left by a flip belongs to the
        // provider.
        auto provider = resizing(rectangle("r", 0, 0, 100, 50), c.handle, c.snapping);
        ASSERT_TRUE(provider);
        // Starting from the provider's own grab point makes the travel exactly (dx, dy), wherever
        // the handle sits relative to the frame.
        const Point grab = provider->grabScenePoint();
        auto states =
            provider->draft(grab, point(grab.x.value() + c.dx, grab.y.value() + c.dy), c.modifiers, 0);
        ASSERT_TRUE(states);
        ASSERT_EQ(states->size(), 1u);
        EXPECT_EQ(states->front().element.common().geometry.frame, c.frame);
        EXPECT_EQ(provider->effectiveHandle(), c.effective);
    }
}

// A quarter turn swaps the axes: scene travel of (-20, 30) is (30, 20) along the shape's own axes,
// so 100 by 50 becomes 130 by 70. The shape turns about its centre, which shifts as the size
// grows, so the frame's origin has to move to hold the opposite corner still.
TEST(SelectionResizeDraft, TheOppositeCornerOfATurnedShapeStaysAndADegenerateAspectFails) {
    auto turned =
        resizing(rectangle("r", 0, 0, 100, 50, EditorTest::turned(std::numbers::pi / 2)), Kind::bottomRight);
    ASSERT_TRUE(turned);
    // Takes the frame's own top left corner to the scene through the element's angle. For the
    // starting shape, centred on (50, 25), that is (75, -25).
    const auto corner = [](const Element& element) {
        const ElementGeometry& geometry = element.common().geometry;
        return *ElementTransform::make(geometry.frame, geometry.angle)->toWorld(point(0, 0));
    };
    const Point fixed = corner(rectangle("r", 0, 0, 100, 50, EditorTest::turned(std::numbers::pi / 2)));
    const Point grab = turned->grabScenePoint();
    auto states = turned->draft(grab, point(grab.x.value() - 20, grab.y.value() + 30), {}, 0);
    ASSERT_TRUE(states);
    const Point after = corner(states->front().element);
    EXPECT_NEAR(after.x.value(), fixed.x.value(), 1e-9);
    EXPECT_NEAR(after.y.value(), fixed.y.value(), 1e-9);
    EXPECT_EQ(states->front().element.common().geometry.frame.size(), *Size::make(130, 70))
        << "measured in the shape's own axes";

    // A width of 0 gives no horizontal factor to scale by. The provider is still made; it is the
    // draft that keeps the aspect which refuses.
    auto flat = resizing(rectangle("r", 0, 0, 0, 50), Kind::bottomRight);
    ASSERT_TRUE(flat);
    auto refused = flat->draft(point(0, 50), point(10, 60), shiftHeld, 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), GestureDraftError(SingleSelectionResizeError::degenerateBaseline));
}

// The bottom side is dragged from 60 up to 5, too low for the label, so the height is raised again
// while the top stays at 0. The draft returns the shape first and its label last.
TEST(SelectionResizeDraft, AShrunkShapeGrowsBackAroundItsLabel) {
    const Element box = naming(rectangle("box", 0, 0, 100, 60), "L");
    // The box and its label name one another, and the snapshot keeps the order given here, which
    // is why element 1 is passed as the label's state.
    const SceneSnapshot snapshot = snapshotOf({box, label("L", "box")});
    auto provider = SelectionResizeDraftProvider::make(
        ElementState{box, 0}, ElementState{snapshot.elements[1], 1}, Kind::bottom, draftProviders(),
        TextLayoutEngineProducer::shared(), snapGrid(false));
    ASSERT_TRUE(provider);
    auto states = provider->draft(point(50, 60), point(50, 5), {}, 0);
    ASSERT_TRUE(states);
    ASSERT_EQ(states->size(), 2u);
    const Rect grown = states->front().element.common().geometry.frame;
    EXPECT_GT(grown.height().value(), 5.0) << "grown back to hold the label";
    EXPECT_EQ(grown.minY().value(), 0.0) << "a bottom handle grows at the bottom";
    EXPECT_EQ(states->back().element.id(), id("L"));
}

// Font size 20 at line height 1.25 gives the frame its height of 25. Scaling applies one factor to
// font size, baseline and frame; rewrapping fits the text to a new width by breaking lines.
TEST(StandaloneTextResize, CornersScaleTheFontAndSidesRewrap) {
    const std::optional<TextElement> payload =
        TextElement::make("a few words of text", "a few words of text", Scalar::constant(20), OpenInteger{5},
                          TextAlign(TextAlign::Kind::left), VerticalAlign(VerticalAlign::Kind::top),
                          Scalar::constant(1.25), std::nullopt, Scalar::constant(18), true, JSONObject());
    ASSERT_TRUE(payload);
    const ElementGeometry geometry{*Rect::make(0, 0, 100, 25), Angle::zero()};

    // The pointer asks for 150/100 = 1.5 across and 30/25 = 1.2 down. The larger wins: font size
    // 20 becomes 30, baseline 18 becomes 27 and the frame 150 by 37.5.
    auto scaled = StandaloneTextResize::resize(*payload, geometry, Kind::bottomRight, {}, point(150, 30));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->text.fontSize().value(), 30.0);
    EXPECT_EQ(scaled->text.baseline().value(), 27.0);
    EXPECT_EQ(scaled->geometry.frame, *Rect::make(0, 0, 150, 37.5));

    // The top moves from 0 to -25, doubling the height to 50, and the width follows to 200. The
    // pointer's x of 50 plays no part.
    auto tall = StandaloneTextResize::resize(*payload, geometry, Kind::top, {}, point(50, -25));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->geometry.frame, *Rect::make(0, -25, 200, 50)) << "the bottom and left sides stay";

    // A factor of 0.01 would take the font size from 20 to 0.2, so it is held at 1.
    auto tiny = StandaloneTextResize::resize(*payload, geometry, Kind::bottomRight, {}, point(1, 0.25));
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->text.fontSize().value(), 1.0);

    const auto& engine = *TextLayoutEngineProducer::shared();
    // The line breaks go into the displayed text while the original text stays as it was, so the
    // unwrapped wording is not lost.
    auto wrapped = StandaloneTextResize::rewrap(*payload, geometry, Kind::right, {}, point(60, 12), engine);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->geometry.frame.width().value(), 60.0);
    EXPECT_NE(wrapped->text.text().find('\n'), std::string::npos);
    EXPECT_EQ(wrapped->text.originalText(), payload->originalText());
    EXPECT_FALSE(wrapped->text.autoResize());
    EXPECT_GT(wrapped->geometry.frame.height().value(), 25.0);

    auto narrow = StandaloneTextResize::rewrap(*payload, geometry, Kind::right, {}, point(4, 12), engine);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->geometry.frame.width().value(), StandaloneTextResize::minimumWrapWidth);

    // The left side is dragged past the fixed right side at 100. That side becomes the left edge,
    // and the right handle takes over.
    auto crossed = StandaloneTextResize::rewrap(*payload, geometry, Kind::left, {}, point(160, 12), engine);
    ASSERT_TRUE(crossed);
    EXPECT_EQ(crossed->geometry.frame.minX().value(), 100.0);
    EXPECT_EQ(crossed->effectiveHandle, Kind::right);

    // Text corners keep the aspect without shift, so a zero width is refused here with no modifier
    // held.
    const ElementGeometry empty{*Rect::make(0, 0, 0, 25), Angle::zero()};
    auto degenerate = StandaloneTextResize::resize(*payload, empty, Kind::bottomRight, {}, point(10, 30));
    ASSERT_FALSE(degenerate);
    EXPECT_EQ(degenerate.error(), GestureDraftError(SingleSelectionResizeError::degenerateBaseline));
}

// Shift snaps the final angle, not the sweep: 10 + 7 = 17 goes to 15, and 10 + 12.5 = 22.5, midway
// between 15 and 30, goes to 30. Results past a half turn wrap, so 170 + 20 = 190 is kept as 190 -
// 360 = -170.
TEST(SelectionRotationDraft, TurnsAboutTheCentreSnapsAndNormalises) {
    struct Case {
        const char* label;
        // In degrees: the element's angle before the drag, and the turn the pointer makes about
        // the centre.
        double baseline, swept;
        GestureModifiers modifiers;
        double expected;
    };
    const Case cases[] = {
        {"a quarter turn clockwise", 0, 90, {}, 90},
        {"17° snaps to 15°", 10, 7, shiftHeld, 15},
        {"22.5° snaps away from zero to 30°", 10, 12.5, shiftHeld, 30},
        {"190° is stored as -170°", 170, 20, {}, -170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto provider = SelectionRotationDraftProvider::make(
            ElementState{rectangle("r", -50, -50, 100, 100, turned(degreesToRadians(c.baseline))), 0},
            draftProviders());
        ASSERT_TRUE(provider);
        // The grab is straight above the centre, which is -90° with y pointing down, so adding to
        // it turns clockwise on screen.
        const double from = -std::numbers::pi / 2;
        const double to = from + degreesToRadians(c.swept);
        auto states =
            provider->draft(point(0, -100), point(100 * std::cos(to), 100 * std::sin(to)), c.modifiers, 0);
        ASSERT_TRUE(states);
        EXPECT_NEAR(states->front().element.common().geometry.angle.radians().value(),
                    degreesToRadians(c.expected), 1e-12);
    }
    auto provider = SelectionRotationDraftProvider::make(ElementState{rectangle("r", -50, -50, 100, 100), 0},
                                                         draftProviders());
    ASSERT_TRUE(provider);
    // This quarter turn has to come first: the next draft puts the pointer on the centre, where it
    // has no direction, and falls back on the angle left here.
    ASSERT_TRUE(provider->draft(point(0, -100), point(100, 0), {}, 0));
    auto onCentre = provider->draft(point(0, -100), point(0, 0), {}, 0);
    ASSERT_TRUE(onCentre);
    EXPECT_NEAR(onCentre->front().element.common().geometry.angle.radians().value(), std::numbers::pi / 2,
                1e-12)
        << "the pointer on the centre keeps the last angle";
    // A locked element gets no rotation provider.
    EXPECT_FALSE(SelectionRotationDraftProvider::make(
        ElementState{rectangle("l", 0, 0, 10, 10, lockedShape()), 0}, draftProviders()));
}

TEST(SelectionSnapAnchor, NearestCornerWithTiesToThePressedThenTheTopmostElement) {
    const Element arrow = arrowBetween("a", point(0, 0), point(100, 0));
    const auto arrowCandidates = SelectionSnapAnchor::candidates(arrow);
    ASSERT_EQ(arrowCandidates.size(), 2u) << "a two-point arrow offers its ends only";

    // The squares share the corner (50, 0), which is low's top right and high's top left, so both
    // are at distance 0. The tie goes to the higher index unless the pressed element is among
    // those tied.
    const std::vector<ElementState> states{{rectangle("low", 0, 0, 50, 50), 0},
                                           {rectangle("high", 50, 0, 50, 50), 1}};
    auto topmost = SelectionSnapAnchor::resolve(states, std::nullopt, point(50, 0));
    ASSERT_TRUE(topmost);
    EXPECT_EQ(topmost->elementID, id("high"));
    auto preferred = SelectionSnapAnchor::resolve(states, id("low"), point(50, 0));
    ASSERT_TRUE(preferred);
    EXPECT_EQ(preferred->elementID, id("low"));
    EXPECT_EQ(preferred->candidate, SelectionSnapAnchor::Candidate(Kind::topRight));
    EXPECT_FALSE(SelectionSnapAnchor::resolve({}, std::nullopt, point(0, 0)));
}

TEST(RotationCursor, IsDrawnOnceAtBothScales) {
    const std::optional<RotationCursorImage>& cursor = rotationCursor();
    ASSERT_TRUE(cursor);
    // The same address from a second call shows that the image is kept rather than drawn again.
    EXPECT_EQ(&cursor, &rotationCursor());
    ASSERT_EQ(cursor->representations.size(), 2u);
    EXPECT_EQ(cursor->representations[0].pixelWidth, 32);
    EXPECT_EQ(cursor->representations[1].pixelWidth, 64);
    EXPECT_EQ(RotationCursorImage::hotSpotX, 16.0);
    // The hot spot is empty; the arcs at radius 6 are drawn.
    const auto alphaAt = [](const RotationCursorBitmap& bitmap, int x, int y) {
        // Copied with memcpy because bitmap bytes need not be aligned for a 32-bit read. Rows are
        // stepped by bytesPerRow, which need not equal the width times 4.
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, bitmap.pixels.data() + y * bitmap.bytesPerRow + x * 4, 4);
        return pixel >> 24;
    };
    EXPECT_EQ(alphaAt(cursor->representations[0], 16, 16), 0u);
    // This is 6 pixels below the hot spot at scale 1; at scale 2 the same place is 12 below, (32,
    // 44).
    EXPECT_GT(alphaAt(cursor->representations[0], 16, 22), 0u);
    EXPECT_GT(alphaAt(cursor->representations[1], 32, 44), 0u);
}

TEST(RotationCursor, ArrowsTurnCounterClockwise) {
    // The arrowheads sit where each arc ends, so the quadrants holding them carry more black ink: upper left
    // (the upper arc runs leftwards) and lower right (the lower arc runs rightwards).
    const std::optional<RotationCursorImage>& cursor = rotationCursor();
    ASSERT_TRUE(cursor);
    for (const RotationCursorBitmap& bitmap : cursor->representations) {
        SCOPED_TRACE(bitmap.scale);
        const int half = bitmap.pixelWidth / 2;
        double ink[2][2] = {{0, 0}, {0, 0}}; // [lower][right]
        for (int y = 0; y < bitmap.pixelHeight; ++y)
            for (int x = 0; x < bitmap.pixelWidth; ++x) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, bitmap.pixels.data() + y * bitmap.bytesPerRow + x * 4, 4);
                // Opaque black adds 255 - 0 = 255 and opaque white adds 255 - 255 = 0;
                // half-covered black adds about half as much as opaque black.
                const double alpha = double(pixel >> 24);
                const double red = double((pixel >> 16) & 0xFF);
                // Premultiplied: black ink is opaque with no colour, the white outline is not counted.
                ink[y >= half][x >= half] += alpha - red;
            }
        // The heads lie on one diagonal, and arrows turning the other way would put them on the
        // other. The factor of 1.2 asks for a clear surplus, not a rounding difference.
        const double withHeads = ink[0][0] + ink[1][1];
        const double withoutHeads = ink[0][1] + ink[1][0];
        EXPECT_GT(withHeads, withoutHeads * 1.2);
    }
}
