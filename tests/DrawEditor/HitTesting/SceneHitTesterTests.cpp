/*
 * Pins down what a point query on a scene returns: which handles and bodies are candidates, in
 * what order, and how the counters account for the elements on the way. Small scenes are queried
 * through one helper that takes view coordinates, and the counters reveal whether a miss came from
 * policy, from the cheap bounds check or from the precise test. The remaining tests cover the
 * hashing of candidates and targets, and the text and log records made from the counters.
 */
#include "DrawEditor/HitTesting/HitTestTelemetry.hpp"
#include "DrawEditor/HitTesting/SceneHitTester.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Handles/HandleTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

using namespace vantiro;
using namespace EditorTest;

namespace {
HitCandidate hitTestBody(const char* raw) {
    return HitCandidate{SelectionHandleTarget::element(id(raw)), HitPart::body()};
}

// x and y are the top-left corner of an 8 by 8 square in view coordinates, and the region belongs
// to "high" whatever the scene holds.
HandleHitRegion hitTestRegion(SelectionHandleKind kind, double x, double y) {
    return HandleHitRegion{SelectionHandleTarget::element(id("high")), kind, *Rect::make(x, y, 8, 8)};
}

// The point is in view coordinates, so a caller thinking in scene units multiplies by the zoom
// first.
HitTestResult hitTestAt(const SceneSnapshot& snapshot, double viewX, double viewY, double zoom = 1,
                        std::vector<HandleHitRegion> regions = {}) {
    return SceneHitTester{}.hitTest(point(viewX, viewY), snapshot, zoomedTransform(zoom), regions);
}
} // namespace

TEST(SceneHitTester, HandlesFirstThenBodiesFromTheTopWithTheirCounters) {
    const SceneSnapshot snapshot = snapshotOf({
        rectangle("low", 0, 0, 100, 100),
        rectangle("gone", 0, 0, 100, 100, deletedShape()),
        rectangle("locked", 0, 0, 100, 100, lockedShape()),
        unsupported("raw"),
        rectangle("far", 500, 500, 10, 10),
        rectangle("high", 0, 0, 100, 50),
    });
    // The second region touches the point only at its border; the third misses it.
    const HitTestResult result = hitTestAt(snapshot, 50, 0, 1,
                                           {hitTestRegion(SelectionHandleKind::top, 46, -4),
                                            hitTestRegion(SelectionHandleKind::right, 42, -8),
                                            hitTestRegion(SelectionHandleKind::bottom, 60, 60)});
    // Handles keep the order of the regions passed in. Bodies follow from the end of the element
    // list, so "high" precedes "low"; the point (50, 0) lies on the top edge of both.
    const std::vector<HitCandidate> expected{
        HitCandidate{SelectionHandleTarget::element(id("high")), HitPart::handle(SelectionHandleKind::top)},
        HitCandidate{SelectionHandleTarget::element(id("high")), HitPart::handle(SelectionHandleKind::right)},
        hitTestBody("high"), hitTestBody("low")};
    EXPECT_EQ(result.candidates, expected);
    // The counters add up: 3 skipped ("gone", "locked", "raw"), 1 rejected ("far") and 2 tested
    // precisely make the 6 considered. Hits count bodies alone, so they stay at 2 although there
    // are four candidates.
    EXPECT_EQ(result.statistics, (HitTestStatistics{.elementsConsidered = 6,
                                                    .policySkips = 3,
                                                    .broadPhaseRejects = 1,
                                                    .preciseTests = 2,
                                                    .hits = 2}));

    // A point with no scene position keeps the handles and counts nothing.
    const HitTestResult lost =
        SceneHitTester{}.hitTest(point(1e308, 0), snapshot, zoomedTransform(0.1),
                                 std::vector{hitTestRegion(SelectionHandleKind::top, 1e308, -4)});
    // 1e308 / 0.1 exceeds the largest double, about 1.8e308, so the point cannot be mapped into
    // the scene. The handle is still found because its region is compared in view coordinates.
    EXPECT_EQ(lost.candidates.size(), 1u);
    EXPECT_EQ(lost.statistics, HitTestStatistics{});
}

TEST(SceneHitTester, ALabelHitYieldsItsContainerOnceAndALockedContainerNothing) {
    // The label's frame is (10, 10, 40, 20); the box's top edge runs through it.
    const SceneSnapshot open =
        snapshotOf({naming(rectangle("box", 10, 10, 100, 100), "boxLabel"), label("boxLabel", "box")});
    const HitTestResult onEdge = hitTestAt(open, 30, 10.5);
    // Both the label and the box's own edge are hit here, which takes two precise tests, but they
    // lead to the same container and so give one candidate and one hit.
    EXPECT_EQ(onEdge.candidates, std::vector{hitTestBody("box")});
    EXPECT_EQ(onEdge.statistics.preciseTests, 2);
    EXPECT_EQ(onEdge.statistics.hits, 1);
    // Inside the box's transparent interior only the label is under the point.
    EXPECT_EQ(hitTestAt(open, 30, 20).candidates, std::vector{hitTestBody("box")});

    const SceneSnapshot locked = snapshotOf(
        {rectangle("under", 30, 20, 50, 50),
         naming(rectangle("box", 10, 10, 100, 100, lockedShape()), "boxLabel"), label("boxLabel", "box")});
    const HitTestResult below = hitTestAt(locked, 40, 20);
    // The point lies inside the label and on the top edge of "under". The label resolves to a
    // locked container and yields nothing, yet it does not block the element below it.
    EXPECT_EQ(below.candidates, std::vector{hitTestBody("under")});
    // The locked box is the one policy skip; its label is not counted as another.
    EXPECT_EQ(below.statistics.policySkips, 1);
    EXPECT_EQ(below.statistics.hits, 1);
}

TEST(SceneHitTester, ToleranceIsSevenViewPointsAtEveryZoom) {
    // Half the stroke width (1) plus 7 / zoom from the top edge.
    const SceneSnapshot snapshot = snapshotOf({rectangle("box", 0, 0, 100, 100)});
    struct Case {
        const char* label;
        // sceneY is measured from the box's top edge at y = 0, so negative values lie above it.
        double zoom, sceneY;
        bool hit;
        // Tells a miss in the bounds check from a miss in the precise test, which the candidate
        // list alone cannot show.
        std::int64_t rejects;
    };
    // At zoom 2 the reach is 1 + 7 / 2 = 4.5, and the limit itself still counts as a hit. At zoom
    // 0.5 it is 1 + 7 / 0.5 = 15.
    const Case cases[] = {
        {.label = "zoom 2: within 3.5", .zoom = 2, .sceneY = -4.4, .hit = true, .rejects = 0},
        {.label = "zoom 2: the grown bounds' edge passes the broad phase",
         .zoom = 2,
         .sceneY = -4.5,
         .hit = true,
         .rejects = 0},
        {.label = "zoom 2: beyond", .zoom = 2, .sceneY = -4.6, .hit = false, .rejects = 1},
        {.label = "zoom 0.5: within 14", .zoom = 0.5, .sceneY = -14.9, .hit = true, .rejects = 0},
        {.label = "zoom 0.5: beyond", .zoom = 0.5, .sceneY = -15.1, .hit = false, .rejects = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const HitTestResult result = hitTestAt(snapshot, 50 * c.zoom, c.sceneY * c.zoom, c.zoom);
        EXPECT_EQ(result.candidates.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(result.statistics.broadPhaseRejects, c.rejects);
    }
}

TEST(SceneHitTester, CurvedLinesSkipTheBroadPhaseAndAreHitWhereTheyBulge) {
    // A curve through (0, 0), (300, 0), (300, 300) swings up to y = -22 near x = 211, outside the box of
    // its points grown by the stroke and the tolerance.
    const std::vector<Point> corner{point(0, 0), point(300, 0), point(300, 300)};
    const SceneSnapshot curved = snapshotOf({linearThrough("curve", corner, {.curved = true})});
    const HitTestResult bulge = hitTestAt(curved, 211, -22);
    EXPECT_EQ(bulge.candidates, std::vector{hitTestBody("curve")});
    const HitTestResult away = hitTestAt(curved, 2000, 2000);
    EXPECT_TRUE(away.candidates.empty());
    // Even a point this far away costs a precise test, because a curve may leave the box of its
    // points and that box cannot rule it out.
    EXPECT_EQ(away.statistics.preciseTests, 1);
    EXPECT_EQ(away.statistics.broadPhaseRejects, 0);

    const SceneSnapshot straight = snapshotOf({linearThrough("line", corner)});
    // Same points without the curve: the box starts at y = 0 and grows by 8, so y = -22 is outside
    // and is rejected early.
    EXPECT_EQ(hitTestAt(straight, 211, -22).statistics.broadPhaseRejects, 1);
    EXPECT_EQ(hitTestAt(straight, 300, 150).candidates, std::vector{hitTestBody("line")});
}

TEST(SceneHitTester, CandidatesAndTargetsHashAsTheyCompare) {
    std::unordered_set<ElementID> forwards;
    std::unordered_set<ElementID> backwards;
    // The two sets hold the same twenty ids inserted in opposite order, so their iteration order
    // may differ; equality and hash must not depend on it.
    for (int i = 0; i < 20; ++i) {
        forwards.insert(id("e" + std::to_string(i)));
        backwards.insert(id("e" + std::to_string(19 - i)));
    }
    const auto selection = SelectionHandleTarget::selection(forwards);
    EXPECT_EQ(selection, SelectionHandleTarget::selection(backwards));
    EXPECT_EQ(std::hash<SelectionHandleTarget>{}(selection),
              std::hash<SelectionHandleTarget>{}(SelectionHandleTarget::selection(backwards)));
    const std::unordered_set<HitCandidate> candidates{
        hitTestBody("a"), hitTestBody("a"),
        HitCandidate{selection, HitPart::handle(SelectionHandleKind::rotation)},
        HitCandidate{SelectionHandleTarget::selection(backwards),
                     HitPart::handle(SelectionHandleKind::rotation)},
        HitCandidate{SelectionHandleTarget::selection(ids({"a"})), HitPart::body()}};
    // Five entries collapse to three: the repeated body of "a", the two equal selections with the
    // rotation handle, and the selection holding just "a", which stays distinct from the element
    // "a" itself.
    EXPECT_EQ(candidates.size(), 3u);
}

TEST(HitTestTelemetry, PhaseNamesSummaryAndInterval) {
    EXPECT_EQ(HitTestPhases::fromRawValue("candidate-query"), HitTestPhase::candidateQuery);
    // A prefix of a known name is not accepted; the raw value has to match in full.
    EXPECT_EQ(HitTestPhases::fromRawValue("candidate"), std::nullopt);
    const HitTestStatistics counts{3, 1, 0, 2, 1};
    EXPECT_EQ(HitTestTelemetry::summary(counts),
              "hit-test phase=candidate-query considered=3 skipped=1 rejected=0 precise=2 hits=1");

    auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink scoped(sink);
    HitTestTelemetry::Interval interval = HitTestTelemetry::begin(HitTestPhase::candidateQuery);
    HitTestTelemetry::end(interval, counts);
    // The second end does not repeat the counters. It leaves an error record, which makes three
    // records with the one from begin.
    HitTestTelemetry::end(interval, counts);
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].category, "hit-testing");
    EXPECT_EQ(records[0].intervalName, "candidate-query");
    EXPECT_EQ(records[1].message, "considered=3 skipped=1 rejected=0 precise=2 hits=1");
    EXPECT_EQ(records[2].message, "[Error] Interval already ended");
}
