#include "DrawRendering/Freehand/BundledFreehandRecords.hpp"
#include "DrawRendering/Freehand/FreehandGeometryProvenance.hpp"
#include "DrawRendering/Freehand/FreehandOutlineSteps.hpp"
#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace vantiro {
namespace {

namespace FSG = FreehandStrokeGeometry;

std::vector<FreehandInputPoint> freehandInputs(std::vector<FreehandVec> points,
                                               std::optional<double> pressure = std::nullopt) {
    std::vector<FreehandInputPoint> inputs;
    for (FreehandVec point : points)
        inputs.push_back({point, pressure});
    return inputs;
}

double freehandDistance(FreehandVec a, FreehandVec b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(FreehandStrokePoints, StreamlinesAndDropsTheStartUntilTheStrokeHasItsSize) {
    // Streamline 0 keeps each sample; the middle one lies within the size of the start and is dropped,
    // but its distance still counts towards the running length.
    const auto stroke = FSG::strokePoints(freehandInputs({{0, 0}, {1, 0}, {2, 0}}), 4.25, 0, true);
    ASSERT_EQ(stroke.size(), 2u);
    EXPECT_EQ(stroke[1].point, (FreehandVec{2, 0}));
    EXPECT_EQ(stroke[1].distance, 2);
    EXPECT_EQ(stroke[1].runningLength, 3);
    EXPECT_EQ(stroke[1].vector, (FreehandVec{-1, 0}));
    EXPECT_EQ(stroke[0].vector, stroke[1].vector);
    EXPECT_EQ(stroke[0].pressure, 0.25);
    EXPECT_EQ(stroke[1].pressure, 0.5);

    // Streamline 1 moves each point 0.15 of the way; an incomplete stroke's last point is pulled too.
    const auto pulled = FSG::strokePoints(freehandInputs({{0, 0}, {100, 0}, {200, 0}}), 1, 1, false);
    ASSERT_EQ(pulled.size(), 3u);
    EXPECT_DOUBLE_EQ(pulled[1].point.x, 15);
    EXPECT_DOUBLE_EQ(pulled[2].point.x, 15 + (200 - 15) * 0.15);
}

TEST(FreehandStrokePoints, ShortStrokesAreFilledOut) {
    // Two samples become five points, the three between and the end carrying no pressure of their own.
    std::vector<FreehandInputPoint> two = {{{0, 0}, 0.7}, {{100, 0}, 0.9}};
    const auto five = FSG::strokePoints(two, 4.25, 0, true);
    ASSERT_EQ(five.size(), 5u);
    const double expectedX[] = {0, 25, 50, 75, 100};
    const double expectedPressure[] = {0.7, 0.5, 0.5, 0.5, 0.5};
    for (std::size_t i = 0; i < five.size(); ++i) {
        EXPECT_EQ(five[i].point.x, expectedX[i]) << i;
        EXPECT_EQ(five[i].pressure, expectedPressure[i]) << i;
    }

    // One sample gains a second point moved by (1, 1) with its pressure.
    const auto single = FSG::strokePoints(std::vector<FreehandInputPoint>{{{5, 5}, 0.3}}, 4.25, 0.5, true);
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[1].point, (FreehandVec{6, 6}));
    EXPECT_EQ(single[1].pressure, 0.3);

    // Samples at one position leave one point without a direction.
    const auto still = FSG::strokePoints(freehandInputs({{3, 3}, {3, 3}, {3, 3}, {3, 3}}), 4.25, 0.5, true);
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(still[0].vector, (FreehandVec{0, 0}));

    EXPECT_TRUE(FSG::strokePoints({}, 4.25, 0.5, true).empty());
}

TEST(FreehandOutlinePoints, CapsAndDotHaveTheirPointCounts) {
    const double size = 2 * FSG::sizeMultiplier;

    // One sample: one left point, the 29-point end cap, one right point and the 13-point start cap.
    const auto single = FSG::strokePoints(std::vector<FreehandInputPoint>{{{5, 5}, 0.5}}, size, 0.5, true);
    EXPECT_EQ(FSG::outlinePoints(single, size, false).size(), 1u + 29 + 1 + 13);

    // Samples at one position: a dot of 13 points at the first radius, sin(pi/4) of the size at pressure
    // 0.5.
    const auto still = FSG::strokePoints(freehandInputs({{3, 3}, {3, 3}, {3, 3}}, 0.5), size, 0.5, true);
    const auto dot = FSG::outlinePoints(still, size, false);
    ASSERT_EQ(dot.size(), 13u);
    for (FreehandVec point : dot)
        EXPECT_NEAR(freehandDistance(point, {3, 3}), size * std::sin(std::numbers::pi / 4), 1e-9);

    EXPECT_TRUE(FSG::outlinePoints(single, 0, false).empty());
    EXPECT_TRUE(FSG::outlinePoints({}, size, false).empty());
}

TEST(FreehandOutlinePoints, WidthFollowsPressure) {
    // A long straight stroke: the half width at its middle is size x sin((0.5 - 0.6 (0.5 - p)) pi / 2).
    std::vector<FreehandVec> line;
    for (int i = 0; i <= 100; ++i)
        line.push_back({i * 2.0, 0});
    const double size = 4 * FSG::sizeMultiplier;
    struct Case {
        const char* label;
        double pressure;
    };
    const Case cases[] = {{"lightest", FSG::minimumPressure}, {"middle", 0.5}, {"full", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto stroke = FSG::strokePoints(freehandInputs(line, c.pressure), size, 0.5, true);
        const auto outline = FSG::outlinePoints(stroke, size, false);
        const double expected = size * std::sin((0.5 - 0.6 * (0.5 - c.pressure)) * std::numbers::pi / 2);
        double widest = 0;
        for (FreehandVec point : outline)
            if (point.x > 50 && point.x < 150)
                widest = std::max(widest, std::abs(point.y));
        EXPECT_NEAR(widest, expected, 1e-9);
    }
}

TEST(FreehandConstantOutline, StreamlineDropsRepeatsAndPullsTowardsTheLast) {
    const std::vector<FreehandVec> samples = {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {20, 0}};
    EXPECT_EQ(FSG::constantStreamline(samples, 0), (std::vector<FreehandVec>{{0, 0}, {10, 0}, {20, 0}}));
    EXPECT_EQ(FSG::constantStreamline(samples, 0.5), (std::vector<FreehandVec>{{0, 0}, {5, 0}, {12.5, 0}}));
    EXPECT_TRUE(FSG::constantStreamline({}, 0.5).empty());
}

TEST(FreehandConstantOutline, StraightLineHasParallelSidesAndRoundCaps) {
    const double radius = 2;
    std::vector<FreehandVec> line;
    for (int i = 0; i <= 10; ++i)
        line.push_back({i * 10.0, 0});
    const auto outline = FSG::constantOutline(line, radius);
    // Start cap: the point behind the start and the half turn; nine inner points on each side; the end
    // cap's one and a half turns; the first point again. Counting the angles by repeated addition of
    // pi/16 overshoots pi and 3 pi, so the caps have 16 and 48 points, not 17 and 49.
    ASSERT_EQ(outline.size(), 1u + 16 + 9 + 48 + 9 + 1);
    EXPECT_EQ(outline.front(), outline.back());
    for (std::size_t i = 17; i < 26; ++i) {
        EXPECT_NEAR(outline[i].y, -radius, 1e-12) << i;
        EXPECT_EQ(outline[i].x, (i - 16) * 10.0) << i;
    }
    for (std::size_t i = 74; i < 83; ++i)
        EXPECT_NEAR(outline[i].y, radius, 1e-12) << i;
    for (std::size_t i = 0; i < 17; ++i) {
        EXPECT_NEAR(freehandDistance(outline[i], {0, 0}), radius, 1e-12) << i;
        EXPECT_LE(outline[i].x, 1e-12) << i;
    }
    for (std::size_t i = 26; i < 74; ++i)
        EXPECT_NEAR(freehandDistance(outline[i], {100, 0}), radius, 1e-12) << i;
}

TEST(FreehandConstantOutline, SmallRadiiAndShortLines) {
    struct Case {
        const char* label;
        std::vector<FreehandVec> points;
        double radius;
        std::size_t count;
    };
    const Case cases[] = {
        {.label = "no points", .points = {}, .radius = 1, .count = 0},
        {.label = "radius 0", .points = {{0, 0}, {5, 0}, {9, 1}}, .radius = 0, .count = 0},
        {.label = "one point below the drawing limit", .points = {{0, 0}}, .radius = 0.42, .count = 0},
        {.label = "two points below the drawing limit",
         .points = {{0, 0}, {5, 0}},
         .radius = 0.42,
         .count = 0},
        // The angle loops stop short of 2 pi and of each half turn's end (rounding overshoots them).
        {.label = "one point: a circle closed on its start",
         .points = {{0, 0}},
         .radius = 1,
         .count = 32 + 1},
        {.label = "two points: two half circles and the first again",
         .points = {{0, 0}, {5, 0}},
         .radius = 1,
         .count = 16 + 16 + 1},
        {.label = "three points below the cap limit: the first point as the start cap",
         .points = {{0, 0}, {5, 0}, {9, 0}},
         .radius = 0.05,
         .count = 1 + 1 + 48 + 1 + 1},
        {.label = "three points below the drawing limit still get their start cap",
         .points = {{0, 0}, {5, 0}, {9, 0}},
         .radius = 0.42,
         .count = 17 + 1 + 48 + 1 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FSG::constantOutline(c.points, c.radius).size(), c.count);
    }
}

TEST(FreehandConstantOutline, SlowSharpCornersGetFans) {
    // Points of the outline at the radius from the corner: a straight pass has the two sides' points; a
    // slow hairpin fans around it: two points before, five angles up, four down (the last step lands
    // below 0), two after.
    const auto atCorner = [](const std::vector<FreehandVec>& outline) {
        return std::count_if(outline.begin(), outline.end(), [](FreehandVec point) {
            return std::abs(freehandDistance(point, {10, 0}) - 1) < 1e-9;
        });
    };
    EXPECT_EQ(atCorner(FSG::constantOutline(std::vector<FreehandVec>{{0, 0}, {10, 0}, {20, 0}}, 1)), 2);
    EXPECT_EQ(atCorner(FSG::constantOutline(std::vector<FreehandVec>{{0, 0}, {10, 0}, {0, 1}}, 1)),
              2 + 5 + 4 + 2);
    // A 60 degree turn is fanned when slow; taken fast (a long segment before it) it is not.
    const double turnX = std::cos(2 * std::numbers::pi / 3) * 10;
    const double turnY = std::sin(2 * std::numbers::pi / 3) * 10;
    EXPECT_GT(
        atCorner(FSG::constantOutline(std::vector<FreehandVec>{{0, 0}, {10, 0}, {10 + turnX, turnY}}, 1)), 2);
    EXPECT_EQ(
        atCorner(FSG::constantOutline(std::vector<FreehandVec>{{-190, 0}, {10, 0}, {10 + turnX, turnY}}, 1)),
        2);
}

TEST(FreehandPaths, SmoothPathRunsThroughMidpoints) {
    const std::vector<Point> points = {{}, *Point::make(10, 0), *Point::make(10, 10)};
    const GeometryPath open = *FSG::smoothPath(points, false);
    ASSERT_EQ(open.commands.size(), 4u);
    EXPECT_EQ(open.commands[0], PathCommand::move(points[0]));
    EXPECT_EQ(open.commands[1], PathCommand::quadraticCurve(points[0], *Point::make(5, 0)));
    EXPECT_EQ(open.commands[2], PathCommand::quadraticCurve(points[1], *Point::make(10, 5)));
    EXPECT_EQ(open.commands[3], PathCommand::line(points[2]));

    const GeometryPath closed = *FSG::smoothPath(points, true);
    ASSERT_EQ(closed.commands.size(), 6u);
    EXPECT_EQ(closed.commands[3], PathCommand::quadraticCurve(points[2], *Point::make(5, 5)));
    EXPECT_EQ(closed.commands[4], PathCommand::line(points[0]));
    EXPECT_EQ(closed.commands[5], PathCommand::close());

    EXPECT_EQ(FSG::smoothPath({}, true), GeometryPath{});
    const double huge = 1.5e308;
    EXPECT_FALSE(FSG::smoothPath(std::vector<Point>{*Point::make(huge, 0), *Point::make(huge, 0)}, false));
    EXPECT_FALSE(FSG::finitePoints(std::vector<FreehandVec>{{0, 0}, {NAN, 1}}));
    EXPECT_EQ(FSG::finitePoints(std::vector<FreehandVec>{{1, 2}})->at(0), *Point::make(1, 2));
}

TEST(FreehandProvenance, NamesTheRecordsThatTheBundleCarries) {
    const FreehandGeometryProvenance& current = FreehandGeometryProvenance::current();
    EXPECT_EQ(&current, &FreehandGeometryProvenance::current());
    EXPECT_EQ(current.perfectFreehandVersion, "1.2.0");
    EXPECT_EQ(current.laserPointerVersion, "1.3.1");
    ASSERT_EQ(current.records.size(), 3u);
    for (const std::string& record : current.records)
        EXPECT_TRUE(BundledFreehandRecords::url(record)) << record;

    FreehandGeometryProvenance other = current;
    other.sourceFiles.pop_back();
    EXPECT_NE(other, current);
    const std::unordered_set<FreehandGeometryProvenance> set = {current, other, current};
    EXPECT_EQ(set.size(), 2u);

    const std::filesystem::path bundle = RenderingTest::sourceBundle();
    EXPECT_EQ(BundledFreehandRecords::url("PROVENANCE.md", bundle), bundle / "Freehand" / "PROVENANCE.md");
    for (const char* name : {"PROVENANCE", "provenance.md", "../Freehand/PROVENANCE.md", "", "..", "."})
        EXPECT_FALSE(BundledFreehandRecords::url(name, bundle)) << name;
}

} // namespace
} // namespace vantiro
