/*
 * Checks the viewport arithmetic: which values can be built, how zoom is clamped, how points map
 * between view, scene and backing pixels, and how zoom and pan steps derive a new viewport.
 * Results that would not be finite come back empty, and several tests pick extreme values to force
 * that. Navigation takes a transform or viewport and returns a new viewport, so each case stands
 * alone. Exact comparison is used where the arithmetic is exact or repeated the same way, a
 * tolerance where rounding can differ.
 */
#include "DrawEditor/Viewport/ViewportNavigation.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawEditor/Viewport/ZoomPolicy.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace vantiro;
using namespace EditorTest;

namespace {
constexpr double viewportInfinity = std::numeric_limits<double>::infinity();
constexpr double viewportNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(ViewportValues, RejectNonPositiveOrNonFiniteZoomAndScale) {
    EXPECT_FALSE(Viewport::make(point(0, 0), 0.0));
    EXPECT_FALSE(Viewport::make(point(0, 0), -1.0));
    EXPECT_FALSE(Viewport::make(point(0, 0), viewportNaN));
    EXPECT_FALSE(Viewport::make(point(0, 0), viewportInfinity));
    // Any positive finite zoom makes a viewport; the range from 0.1 to 30 is enforced by the zoom
    // policy and not here.
    EXPECT_TRUE(Viewport::make(point(0, 0), 1e-6));
    EXPECT_FALSE(CanvasMetrics::make(*Rect::make(0, 0, 10, 10), 0.0));
    EXPECT_FALSE(CanvasMetrics::make(*Rect::make(0, 0, 10, 10), viewportInfinity));
    EXPECT_EQ(Viewport::initial(), viewport(0, 0, 1));
}

TEST(ZoomPolicyClamp, HoldsZoomWithinTheRange) {
    struct Case {
        const char* label;
        double in;
        std::optional<double> out;
    };
    const Case cases[] = {
        {"below the floor", 0.05, 0.1},
        {"at the floor", 0.1, 0.1},
        {"inside", 2.5, 2.5},
        {"at the ceiling", 30.0, 30.0},
        {"above the ceiling", 1000, 30},
        {"negative", -3, 0.1},
        {"NaN", viewportNaN, std::nullopt},
        {"infinite", viewportInfinity, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Scalar> clamped = ZoomPolicy::clamp(c.in);
        // An assertion, because the expected value is read below. Finite input is moved to the
        // nearest limit, even -3 to 0.1, while NaN and infinity give no value.
        ASSERT_EQ(clamped.has_value(), c.out.has_value());
        if (clamped) {
            EXPECT_EQ(clamped->value(), *c.out);
        }
    }
}

TEST(ViewportTransformMapping, MapsBothWaysAndAnswersNothingForNonFiniteSteps) {
    const ViewportTransform transform(viewport(100, 50, 2), metrics(0, 0, 800, 600));
    // 10 / 2 + 100 = 105 and 10 / 2 + 50 = 55.
    EXPECT_EQ(transform.viewToScene(point(10, 10)), point(105, 55));
    EXPECT_EQ(transform.sceneToView(point(105, 55)), point(10, 10));

    // A shifted bounds origin is subtracted before the zoom divides.
    const ViewportTransform shifted(viewport(100, 50, 2), metrics(20, 30, 800, 600));
    // (30 - 20) / 2 + 100 = 105 and (40 - 30) / 2 + 50 = 55. Dividing before the subtraction would
    // give 95 for x.
    EXPECT_EQ(shifted.viewToScene(point(30, 40)), point(105, 55));
    EXPECT_EQ(shifted.sceneToView(point(105, 55)), point(30, 40));

    // Steps that overflow give nothing rather than an infinite point.
    const ViewportTransform tiny(viewport(0, 0, 1e-300), metrics(0, 0, 800, 600));
    // 1e300 / 1e-300 is far above the largest double, about 1.8e308.
    EXPECT_FALSE(tiny.viewToScene(point(1e300, 0)));
    const ViewportTransform huge(viewport(-1e308, 0, 30), metrics(0, 0, 800, 600));
    // Here the subtraction overflows first: 1e308 - (-1e308) = 2e308, before the zoom is applied.
    EXPECT_FALSE(huge.sceneToView(point(1e308, 0)));

    const AffineTransform2D affine = transform.sceneToViewAffineTransform();
    // The matrix form must agree with sceneToView() for the same point.
    EXPECT_EQ(affine.apply(point(105, 55)), point(10, 10));
    // These metrics have a backing scale of 2, so view coordinates double.
    EXPECT_EQ(transform.viewToBacking(point(3, 4)), point(6, 8));
    EXPECT_EQ(transform.backingToView(point(6, 8)), point(3, 4));
}

TEST(ViewportTransformVisibleRect, IsTheViewPaddedByOneBackingPixel) {
    const ViewportTransform transform(viewport(0, 0, 2), metrics(0, 0, 800, 600, 2));
    const std::optional<Rect> visible = transform.visibleSceneRect();
    ASSERT_TRUE(visible);
    // One backing pixel is 1 / 2 view point at scale 2, and 0.25 scene units at zoom 2. It is
    // added on each side, so the width is 800 / 2 + 2 * 0.25 = 400.5.
    EXPECT_EQ(*visible, *Rect::make(-0.25, -0.25, 400.5, 300.5));

    const ViewportTransform overflowing(viewport(0, 0, 1e-300), metrics(0, 0, 1e10, 1e10, 1));
    // 1e10 / 1e-300 = 1e310 overflows, so there is no rectangle.
    EXPECT_FALSE(overflowing.visibleSceneRect());
}

TEST(ViewportNavigationZoom, ClampsAtTheLimitsAndKeepsTheAnchorsScenePoint) {
    const CanvasMetrics bounds = metrics(0, 0, 800, 600);
    const Point anchor = point(400, 300);
    struct Case {
        const char* label;
        Viewport start;
        // The three navigation steps share this signature, so one table can drive them all.
        std::optional<Viewport> (*step)(const ViewportTransform&, Point);
        std::optional<double> zoom;
    };
    const Case cases[] = {
        {"zoom in at 30 stays", viewport(7, 8, 30), ViewportNavigation::zoomIn, 30.0},
        {"zoom out at 0.1 stays", viewport(7, 8, 0.1), ViewportNavigation::zoomOut, 0.1},
        {"zoom out at 0.15 clamps", viewport(7, 8, 0.15), ViewportNavigation::zoomOut, 0.1},
        {"zoom in adds the step", viewport(7, 8, 1), ViewportNavigation::zoomIn, 1.1},
        {"twice adds without snapping",
         *ViewportNavigation::zoomIn(ViewportTransform(viewport(7, 8, 1), bounds), anchor),
         ViewportNavigation::zoomIn, 1.1 + 0.1},
        {"actual size", viewport(7, 8, 3), ViewportNavigation::actualSize, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ViewportTransform before(c.start, bounds);
        const std::optional<Viewport> after = c.step(before, anchor);
        ASSERT_EQ(after.has_value(), c.zoom.has_value());
        // Compared exactly, which is why the table writes 1.1 + 0.1: in doubles that sum is not
        // the same value as 1.2.
        EXPECT_EQ(after->zoom().value(), *c.zoom);
        // At a limit the start comes back whole. Working the origin out again at the same zoom
        // could shift it by a rounding error.
        if (after->zoom() == c.start.zoom()) {
            EXPECT_EQ(*after, c.start);
            continue;
        }
        const Point sceneBefore = *before.viewToScene(anchor);
        const Point sceneAfter = *ViewportTransform(*after, bounds).viewToScene(anchor);
        // The origin is found by dividing by the zoom, so the anchor's scene point returns only to
        // within rounding.
        EXPECT_NEAR(sceneAfter.x.value(), sceneBefore.x.value(), 1e-9);
        EXPECT_NEAR(sceneAfter.y.value(), sceneBefore.y.value(), 1e-9);
    }

    const ViewportTransform transform(viewport(0, 0, 1), bounds);
    // A finite request is clamped like a step, but NaN and infinity are refused.
    EXPECT_EQ(ViewportNavigation::zoom(transform, 1000, anchor)->zoom().value(), 30.0);
    EXPECT_FALSE(ViewportNavigation::zoom(transform, viewportNaN, anchor));
    EXPECT_FALSE(ViewportNavigation::zoom(transform, viewportInfinity, anchor));
}

TEST(ViewportNavigationMagnifyAndPan, RefuseBadFactorsAndFollowThePointer) {
    const ViewportTransform transform(viewport(10, 20, 2), metrics(0, 0, 800, 600));
    const Point anchor = point(100, 100);
    // Each of these is refused outright; zero and negative factors are not clamped to the lowest
    // zoom.
    for (const double bad : {0.0, -1.0, viewportNaN, viewportInfinity}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ViewportNavigation::magnify(transform, bad, anchor));
    }
    // A factor of 1 gives back the same viewport, origin included.
    EXPECT_EQ(ViewportNavigation::magnify(transform, 1.0, anchor), transform.viewport());
    EXPECT_EQ(ViewportNavigation::magnify(transform, 2.0, anchor)->zoom().value(), 4.0);
    // 2 * 1e308 overflows before it could be clamped, so the answer is empty and not zoom 30.
    EXPECT_FALSE(ViewportNavigation::magnify(transform, 1e308, anchor));

    // The content follows the pointer: 10 view points right at zoom 2 is 5 scene units.
    EXPECT_EQ(ViewportNavigation::pan(viewport(10, 20, 2), *Vector::make(10, -4)), viewport(5, 22, 2));
    // 1e300 / 1e-10 = 1e310 is out of range, so the pan gives no viewport.
    EXPECT_FALSE(ViewportNavigation::pan(viewport(-1e308, 0, 1e-10), *Vector::make(1e300, 0)));
}
