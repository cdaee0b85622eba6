/*
 * Checks whether paths, polygons and single segments lie within or meet a rectangle. The path and
 * polygon tests pass a mode, an optional fill rule and an outset, and the fill rule decides
 * whether the interior counts or just the drawn outline. Many rows come in pairs that differ in
 * one argument, so a failure points at the effect of that argument. The segment test calls the
 * clipping function directly with a fixed box.
 */
#include "DrawGeometry/GeometryPathRegionTester.hpp"

#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vantiro {

using namespace GeometryTestSupport;

namespace {
constexpr auto containment = PathRegionMode::containment;
constexpr auto intersection = PathRegionMode::intersection;
// An absent fill rule asks about the outline alone, so a rectangle wholly within the shape does
// not meet it.
constexpr std::optional<PathFillRule> outline = std::nullopt;
constexpr std::optional<PathFillRule> nonZero = PathFillRule::nonZero;
} // namespace

TEST(RegionTest, PathAgainstRectangle) {
    const GeometryPath diagonal = path({moveTo(1, 1), lineTo(9, 9)});
    // The two drawn sides run along y = 0 and x = 20. The chord y = x back to the start is missing
    // here and becomes a real segment in closedCorner.
    const GeometryPath openCorner = path({moveTo(0, 0), lineTo(20, 0), lineTo(20, 20)});
    const GeometryPath closedCorner = path({moveTo(0, 0), lineTo(20, 0), lineTo(20, 20), closePath()});
    const GeometryPath bigSquare = polygonPath({p(0, 0), p(100, 0), p(100, 100), p(0, 100)});
    struct Case {
        const char* label;
        // A reference, so the paths above must outlive the table.
        const GeometryPath& shape;
        Rect rect;
        PathRegionMode mode;
        std::optional<PathFillRule> fillRule;
        double outset;
        bool result;
    };
    // Containment with outset 1 leaves 1 to 9 of the rectangle, which just holds the diagonal;
    // outset 6 would leave 6 to 4, which holds nothing. The rectangle at (4, 6) covers x 4 to 5
    // and y 6 to 7, off the chord y = x. Grown by 1 it covers 3 to 6 and 5 to 8 and reaches the
    // chord, but that counts only when the path is closed. Filling an open path closes it for the
    // interior test without giving the implied chord an outset.
    const Case cases[] = {
        {"contained with outset 1", diagonal, r(0, 0, 10, 10), containment, outline, 1, true},
        {"not contained with outset 2", diagonal, r(0, 0, 10, 10), containment, outline, 2, false},
        {"containment ignores the fill", diagonal, r(0, 0, 10, 10), containment, nonZero, 2, false},
        {"inset crosses over", diagonal, r(0, 0, 10, 10), containment, outline, 6, false},
        {"negative outset", diagonal, r(0, 0, 10, 10), containment, outline, -1, false},
        {"outline misses the inside corner", openCorner, r(12, 2, 2, 2), intersection, outline, 0, false},
        {"fill holds the rectangle's corners", openCorner, r(12, 2, 2, 2), intersection, nonZero, 0, true},
        {"outline misses the chord", openCorner, r(5, 5, 2, 2), intersection, outline, 0, false},
        {"fill closes along the chord", openCorner, r(5, 5, 2, 2), intersection, nonZero, 0, true},
        {"open chord takes no outset", openCorner, r(4, 6, 1, 1), intersection, nonZero, 1, false},
        {"closed chord takes the outset", closedCorner, r(4, 6, 1, 1), intersection, outline, 1, true},
        {"touching one point", diagonal, r(9, 9, 5, 5), intersection, outline, 0, true},
        {"outset reaches", diagonal, r(10, 10, 5, 5), intersection, outline, 1, true},
        {"too far", diagonal, r(10, 10, 5, 5), intersection, outline, 0.5, false},
        {"rectangle deep inside a filled shape", bigSquare, r(40, 40, 5, 5), intersection, nonZero, 0, true},
        {"rectangle deep inside an outline", bigSquare, r(40, 40, 5, 5), intersection, outline, 0, false},
        {"negative outset intersecting", diagonal, r(0, 0, 10, 10), intersection, outline, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(GeometryPathRegionTester::test(c.shape, c.rect, c.mode, c.fillRule, s(c.outset), s(0.25)),
                  c.result);
    }
}

TEST(RegionTest, SinglePointsAndBadTolerance) {
    const GeometryPath dot = path({moveTo(5, 5)});
    // Growing the rectangle by 1 puts its corner exactly on (5, 5), and touching counts. With 0.5
    // the corner stops at 5.5.
    EXPECT_TRUE(GeometryPathRegionTester::test(dot, r(6, 6, 1, 1), intersection, outline, s(1), s(1)));
    EXPECT_FALSE(GeometryPathRegionTester::test(dot, r(6, 6, 1, 1), intersection, outline, s(0.5), s(1)));
    EXPECT_TRUE(GeometryPathRegionTester::test(dot, r(0, 0, 10, 10), containment, outline, s(0), s(1)));
    // Only the last argument differs from the call before: a zero tolerance gives false even for a
    // point that is plainly contained.
    EXPECT_FALSE(GeometryPathRegionTester::test(dot, r(0, 0, 10, 10), containment, outline, s(0), s(0)));
    EXPECT_FALSE(
        GeometryPathRegionTester::test(path({}), r(0, 0, 10, 10), intersection, nonZero, s(0), s(1)));
}

TEST(RegionTest, PolygonIsOneClosedContour) {
    // The first point is not repeated at the end. The closing edge from (20, 20) to (0, 0) is
    // still treated as drawn, which is why the next check succeeds with an outset and no fill.
    const std::vector<Point> triangle{p(0, 0), p(20, 0), p(20, 20)};
    const std::vector<Point> none;
    EXPECT_TRUE(GeometryPathRegionTester::test(triangle, r(4, 6, 1, 1), intersection, outline, s(1)));
    EXPECT_FALSE(GeometryPathRegionTester::test(triangle, r(4, 6, 1, 1), intersection, outline, s(0)));
    EXPECT_TRUE(GeometryPathRegionTester::test(triangle, r(12, 2, 2, 2), intersection, nonZero, s(0)));
    // Taking 1 off each side of -1 to 21 leaves exactly 0 to 20, so this holds only because the
    // limits are inclusive.
    EXPECT_TRUE(GeometryPathRegionTester::test(triangle, r(-1, -1, 22, 22), containment, outline, s(1)));
    // An empty polygon counts as contained nowhere, rather than trivially everywhere.
    EXPECT_FALSE(GeometryPathRegionTester::test(none, r(-1, -1, 22, 22), containment, outline, s(0)));
    EXPECT_FALSE(GeometryPathRegionTester::test(none, r(-1, -1, 22, 22), intersection, nonZero, s(0)));
}

TEST(RegionTest, SegmentClipping) {
    struct Case {
        const char* label;
        Point start, end;
        bool meets;
    };
    const Rect box = r(0, 0, 10, 10);
    // The box includes its edges, and a zero-length segment is judged as a point. The corner miss
    // follows x + y = -1, just outside (0, 0). The last row would cross the box on paper, but its
    // x difference of 2e308 is not finite, so the answer must be false.
    const Case cases[] = {
        {"crossing", p(-5, 5), p(15, 5), true},
        {"inside", p(2, 2), p(3, 3), true},
        {"touching a corner", p(-5, 15), p(5, 5), true},
        {"touching a side from outside", p(10, -5), p(10, 15), true},
        {"parallel outside", p(-5, -1), p(15, -1), false},
        {"passing a corner", p(-5, 4), p(4, -5), false},
        {"stopping short", p(-5, 5), p(-1, 5), false},
        {"zero length inside", p(3, 3), p(3, 3), true},
        {"zero length on an edge", p(10, 3), p(10, 3), true},
        {"zero length outside", p(11, 3), p(11, 3), false},
        {"difference overflows", p(-1e308, 5), p(1e308, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(GeometryPathRegionTester::segmentIntersectsRect(c.start, c.end, box), c.meets);
    }
}

} // namespace vantiro
