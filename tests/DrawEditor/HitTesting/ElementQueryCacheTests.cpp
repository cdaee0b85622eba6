/*
 * Checks that the cached and fact-based shortcuts for hit and marquee queries answer like the
 * direct computations they stand in for. One scene builder supplies a mix of shapes, and the tests
 * compare a shortcut with its slower reference over many points or rectangles instead of listing
 * expected answers. The first test carries one cache through repeated queries and a changed scene.
 * The other two call the element-level helpers directly and pass over elements for which no
 * rendered form comes back.
 */
#include "DrawEditor/HitTesting/ElementQueryCache.hpp"
#include "DrawEditor/HitTesting/SceneHitTester.hpp"
#include "DrawEditor/Marquee/MarqueeSelector.hpp"
#include "DrawRendering/Queries/RenderElementHitTester.hpp"
#include "DrawRendering/Queries/RenderElementRegionTester.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"

#include <gtest/gtest.h>

using namespace vantiro;
using namespace EditorTest;

namespace {
// Twelve elements that differ in kind, rotation, stroke width and state. Only "plain" moves with
// shift, so scenes built with two shifts agree in the ids and positions of the other eleven.
std::vector<Element> queryCacheScene(double shift) {
    return {
        rectangle("plain", 0 + shift, 0, 60, 40),
        rectangle("turned", 50, 30, 60, 40, turned(0.6)),
        withStrokeWidth(rectangle("thick", 120, 0, 40, 40), 12),
        rectangle("locked", 0, 0, 200, 200, lockedShape()),
        rectangle("gone", 0, 0, 200, 200, deletedShape()),
        unsupported("raw"),
        naming(rectangle("box", 10, 10, 100, 100), "boxLabel"),
        label("boxLabel", "box"),
        text("words", 130, 60),
        linearThrough("curve", {point(0, 150), point(150, 150), point(150, 250)}, {.curved = true}),
        linearThrough("straight", {point(20, 180), point(180, 120)}),
        inkThrough("ink", {point(30, 60), point(60, 90), point(90, 70)}),
    };
}
} // namespace

TEST(ElementQueryCache, CachedQueriesAnswerAsFreshOnesAndFollowChangedElements) {
    // Lives outside the shift loop, so entries made at shift 0 are still there when shift 25 moves
    // "plain". An entry reused without noticing the move would disagree with the uncached call.
    ElementQueryCache cache;
    const SceneHitTester tester;
    const ViewportTransform transform = zoomedTransform(1.5);
    const double tolerance = MarqueeSelector::tolerance(1.5)->value();
    for (const double shift : {0.0, 25.0}) {
        SCOPED_TRACE(shift);
        const SceneSnapshot snapshot = snapshotOf(queryCacheScene(shift));
        // Twice over the same snapshot: the second pass reads every answer from the cache.
        for (int pass = 0; pass < 2; ++pass)
            for (double x = -20; x <= 300; x += 7.5)
                for (double y = -20; y <= 400; y += 7.5) {
                    const Point at = point(x, y);
                    ASSERT_EQ(tester.hitTest(at, snapshot, transform, {}, cache),
                              tester.hitTest(at, snapshot, transform, {}))
                        << x << ", " << y;
                }
        // The first two pairs span one box dragged in opposite directions, so a result that
        // depends on the direction of the drag is compared as well.
        for (const auto& [from, to] :
             {std::pair{point(0, 0), point(200, 120)}, std::pair{point(200, 120), point(0, 0)},
              std::pair{point(150, 130), point(100, 300)}, std::pair{point(-50, -50), point(400, 400)}}) {
            const MarqueeSelection marquee = *MarqueeSelection::make(from, to);
            EXPECT_EQ(MarqueeSelector::selectedIDs(snapshot, marquee, tolerance, cache),
                      MarqueeSelector::selectedIDs(snapshot, marquee, tolerance));
        }
        // Twelve after either round: the moved "plain" replaces its old entry instead of adding a
        // thirteenth, and the deleted and locked elements have entries too.
        EXPECT_EQ(cache.entryCount(), snapshot.elements.size());
    }
    // Only elements that reached a precise or narrow test were built.
    EXPECT_LT(cache.renderedCount(), cache.entryCount());
}

TEST(ElementQueryCache, AnElementOutOfReachIsNeverHit) {
    const SceneSnapshot snapshot = snapshotOf(queryCacheScene(0));
    const Scalar tolerance = *Scalar::make(4);
    int shortcuts = 0;
    for (const Element& element : snapshot.elements) {
        std::optional<RenderElementOutcome> holder;
        // The holder shares the pointer's scope, so whatever the call stores there lasts as long
        // as the pointer is used. Null means there are no bounds to test.
        const RenderElement* rendered = ElementQueries::rendered(element, holder);
        if (rendered == nullptr)
            continue;
        SCOPED_TRACE(element.id().rawValue());
        // The points just beyond the reach, where a shortcut that cut too close would show.
        const Rect near = *rendered->visualBounds->expanded(*Scalar::make(12));
        for (double x = near.minX().value(); x <= near.maxX().value(); x += 1.5)
            for (double y = near.minY().value(); y <= near.maxY().value(); y += 1.5) {
                // Keeps the points that mayReach rules out at 4 but admits at 10. Points admitted
                // at 4 say nothing about the shortcut, and points ruled out even at 10 are too far
                // off to be a telling case.
                if (ElementQueries::mayReach(*rendered, point(x, y), tolerance) ||
                    !ElementQueries::mayReach(*rendered, point(x, y), *Scalar::make(10)))
                    continue;
                ++shortcuts;
                ASSERT_FALSE(RenderElementHitTester::hitTest(*rendered, point(x, y), tolerance))
                    << x << ", " << y;
            }
    }
    // Without this count the test would also pass if the filter above let no point through.
    EXPECT_GT(shortcuts, 0);
}

TEST(ElementQueryCache, RegionAnswersFromTheFactsAreTheRegionTestersOwn) {
    std::vector<Element> elements = queryCacheScene(0);
    // Nothing visible: an invisible stroke and no fill passes neither test.
    ElementCommon invisible = elements[0].common();
    invisible.id = id("invisible");
    invisible.style = *ElementStyle::make(ColorString{"transparent"}, ColorString{"transparent"},
                                          invisible.style.fillStyle(), invisible.style.strokeWidth(),
                                          invisible.style.strokeStyle(), invisible.style.roughness(),
                                          invisible.style.roundness(), invisible.style.opacity());
    elements.push_back(elements[0].withCommon(std::move(invisible)));
    const SceneSnapshot snapshot = snapshotOf(elements);
    const Scalar tolerance = *Scalar::make(0.25);
    for (const Element& element : snapshot.elements) {
        std::optional<RenderElementOutcome> holder;
        const RenderElement* rendered = ElementQueries::rendered(element, holder);
        if (rendered == nullptr)
            continue;
        SCOPED_TRACE(element.id().rawValue());
        // Computed once, then reused for every rectangle and both modes, so facts that depended on
        // either would show up as a mismatch.
        const RenderedRegionFacts facts = ElementQueries::regionFacts(*rendered);
        const Rect bounds = *rendered->visualBounds;
        std::vector<Rect> rects;
        // Holding the element with room to spare, exactly, and not quite; clear of it on every side, just
        // and far; and small rectangles over its edges.
        for (const double margin : {30.0, 0.5, 1e-9, 0.0})
            rects.push_back(*bounds.expanded(*Scalar::make(margin)));
        // These gaps fall on both sides of the 0.25 tolerance. The smallest survives rounding:
        // near 200, doubles are about 3e-14 apart, so adding 1e-9 does move the edge.
        for (const double gap : {1e-9, 0.5, 40.0}) {
            rects.push_back(*Rect::make(bounds.maxX().value() + gap, bounds.minY().value(), 10, 10));
            // The extra 10 is the rectangle's own width: with minX 0 and gap 0.5 it runs from
            // -10.5 to -0.5, leaving the gap between its right edge and the bounds.
            rects.push_back(*Rect::make(bounds.minX().value() - gap - 10, bounds.minY().value(), 10, 10));
            rects.push_back(*Rect::make(bounds.minX().value(), bounds.maxY().value() + gap, 10, 10));
            rects.push_back(*Rect::make(bounds.minX().value(), bounds.minY().value() - gap - 10, 10, 10));
        }
        for (const Point& corner : bounds.corners())
            rects.push_back(*Rect::make(corner.x.value() - 5, corner.y.value() - 5, 10, 10));
        for (const Rect& rect : rects)
            for (const PathRegionMode mode : {PathRegionMode::containment, PathRegionMode::intersection})
                EXPECT_EQ(ElementQueries::regionTest(*rendered, facts, rect, mode, tolerance),
                          RenderElementRegionTester::test(*rendered, rect, mode, tolerance))
                    << rect.minX().value() << ", " << rect.minY().value() << " mode "
                    << static_cast<int>(mode);
    }
}
