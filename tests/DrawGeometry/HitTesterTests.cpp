/*
 * Checks the two questions asked of a path: whether a point lies in its fill, and how far a point
 * is from its outline. Both work on the flattened path, so the tolerance argument decides how
 * curves are approximated, and a tolerance that flattening rejects leaves nothing to hit or
 * measure. Filling treats each contour as closed, whereas distance respects the difference between
 * open and closed. The lower-level overloads, taking bare points or one segment, are tested
 * directly as well.
 */
#include "DrawGeometry/GeometryPathHitTester.hpp"

#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace vantiro {

using namespace GeometryTestSupport;

namespace {
// The same corners as the path in the first test, as bare points without a repeated first corner,
// for the overload that needs no flattening.
const std::vector<Point> square{p(0, 0), p(10, 0), p(10, 10), p(0, 10)};
} // namespace

TEST(FillTest, LeftAndTopEdgesInRightAndBottomOut) {
    const GeometryPath squarePath = polygonPath({p(0, 0), p(10, 0), p(10, 10), p(0, 10)});
    struct Case {
        const char* label;
        Point point;
        bool inside;
    };
    // The fill is half-open, 0 <= x < 10 and 0 <= y < 10, with y growing downward so that y = 0 is
    // the top. Two squares sharing an edge therefore never both claim a point on it.
    const Case cases[] = {
        {"centre", p(5, 5), true},          {"left edge", p(0, 5), true},     {"top edge", p(5, 0), true},
        {"right edge", p(10, 5), false},    {"bottom edge", p(5, 10), false}, {"outside", p(-1, 5), false},
        {"top-left corner", p(0, 0), true}, {"far corner", p(10, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A single square winds once around its inside, an odd and non-zero count, so both rules
        // must agree on each point.
        for (PathFillRule rule : {PathFillRule::nonZero, PathFillRule::evenOdd}) {
            EXPECT_EQ(GeometryPathHitTester::contains(c.point, square, rule), c.inside);
            EXPECT_EQ(GeometryPathHitTester::contains(c.point, squarePath, rule, s(0.25)), c.inside);
        }
    }
}

TEST(FillTest, NestedSquaresDependOnTheRule) {
    const GeometryPath sameWay =
        path({moveTo(0, 0), lineTo(10, 0), lineTo(10, 10), lineTo(0, 10), closePath(), moveTo(3, 3),
              lineTo(7, 3), lineTo(7, 7), lineTo(3, 7), closePath()});
    const GeometryPath opposite =
        path({moveTo(0, 0), lineTo(10, 0), lineTo(10, 10), lineTo(0, 10), closePath(), moveTo(3, 3),
              lineTo(3, 7), lineTo(7, 7), lineTo(7, 3), closePath()});
    struct Case {
        const char* label;
        // A reference, so the paths above have to outlive the table.
        const GeometryPath& shape;
        Point point;
        bool nonZero;
        bool evenOdd;
    };
    // The non-zero rule adds signed turns: around (5, 5) two squares of the same direction make 2,
    // and opposite ones cancel to 0. The even-odd rule ignores direction and counts 2 either way,
    // so the inner square is a hole in both shapes. At (1, 5) just the outer square counts, and
    // both rules say inside.
    const Case cases[] = {
        {.label = "same winding, inner square",
         .shape = sameWay,
         .point = p(5, 5),
         .nonZero = true,
         .evenOdd = false},
        {.label = "same winding, between squares",
         .shape = sameWay,
         .point = p(1, 5),
         .nonZero = true,
         .evenOdd = true},
        {.label = "opposite winding, inner square",
         .shape = opposite,
         .point = p(5, 5),
         .nonZero = false,
         .evenOdd = false},
        {.label = "opposite winding, between squares",
         .shape = opposite,
         .point = p(1, 5),
         .nonZero = true,
         .evenOdd = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(GeometryPathHitTester::contains(c.point, c.shape, PathFillRule::nonZero, s(0.25)),
                  c.nonZero);
        EXPECT_EQ(GeometryPathHitTester::contains(c.point, c.shape, PathFillRule::evenOdd, s(0.25)),
                  c.evenOdd);
    }
}

TEST(FillTest, OpenContoursFillAsClosedAndBadToleranceFindsNothing) {
    const GeometryPath openTriangle = path({moveTo(0, 0), lineTo(10, 0), lineTo(0, 10)});
    // The missing edge from (0, 10) back to (0, 0) is supplied for filling. The slanted edge is x
    // + y = 10, so (2, 2) lies inside and (8, 8) outside.
    EXPECT_TRUE(GeometryPathHitTester::contains(p(2, 2), openTriangle, PathFillRule::nonZero, s(1)));
    EXPECT_FALSE(GeometryPathHitTester::contains(p(8, 8), openTriangle, PathFillRule::nonZero, s(1)));
    EXPECT_FALSE(GeometryPathHitTester::contains(p(2, 2), openTriangle, PathFillRule::nonZero, s(0)));
    // A filled curve: the quarter disc holds a point near its arc.
    const GeometryPath quarter = path({moveTo(0, 0), lineTo(10, 0), quadTo(10, 10, 0, 10), closePath()});
    // The middle of the curve is (7.5, 7.5). The point (6, 6) lies beyond the straight chord x + y
    // = 10 but within the curve, so it is found only if the curve is really subdivided; (9, 9) is
    // past the curve.
    EXPECT_TRUE(GeometryPathHitTester::contains(p(6, 6), quarter, PathFillRule::evenOdd, s(0.01)));
    EXPECT_FALSE(GeometryPathHitTester::contains(p(9, 9), quarter, PathFillRule::evenOdd, s(0.01)));
    // A single point encloses no area, so even the point itself is not inside.
    EXPECT_FALSE(
        GeometryPathHitTester::contains(p(0, 0), std::vector<Point>{p(0, 0)}, PathFillRule::nonZero));
}

TEST(HitDistance, MeasuresToTheFlattenedOutline) {
    struct Case {
        const char* label;
        Point from;
        GeometryPath to;
        double tolerance;
        std::optional<double> distance;
    };
    // For the open and closed pair, (2, 8) is 8 from either drawn edge, but the closing edge runs
    // along x = y, at |2 - 8| / sqrt(2), about 4.24. Past a segment's end the distance goes to
    // that end: from (13, 4) to (10, 0) is 5. No value is given when flattening leaves no contour
    // or when the distance itself, such as 3.4e308, does not fit in a double.
    const Case cases[] = {
        {"open polyline", p(5, 5), path({moveTo(0, 0), lineTo(10, 0)}), 1, 5.0},
        {"closed two points", p(5, 5), path({moveTo(0, 0), lineTo(10, 0), closePath()}), 1, 5.0},
        {"single point", p(0, 0), path({moveTo(3, 4)}), 1, 5.0},
        {"open ignores the closing edge", p(2, 8), path({moveTo(0, 0), lineTo(10, 0), lineTo(10, 10)}), 1,
         8.0},
        {"closed measures the closing edge", p(2, 8),
         path({moveTo(0, 0), lineTo(10, 0), lineTo(10, 10), closePath()}), 1, 6 / std::sqrt(2.0)},
        {"nearest of several contours", p(0, 0),
         path({moveTo(10, 0), lineTo(10, 10), moveTo(0, 3), lineTo(9, 3)}), 1, 3.0},
        {"beyond a segment end", p(13, 4), path({moveTo(0, 0), lineTo(10, 0)}), 1, 5.0},
        {"nothing to measure", p(0, 0), path({lineTo(1, 1)}), 1, std::nullopt},
        {"zero tolerance", p(5, 5), path({moveTo(0, 0), lineTo(10, 0)}), 0, std::nullopt},
        {"too far to measure", p(-1.7e308, 0), path({moveTo(1.7e308, 0)}), 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto distance = GeometryPathHitTester::distance(c.from, c.to, s(c.tolerance));
        ASSERT_EQ(distance.has_value(), c.distance.has_value());
        if (c.distance) {
            // A small margin is allowed because square roots and projections round; presence,
            // checked above, has to match exactly.
            EXPECT_NEAR(distance->value(), *c.distance, 1e-12);
        }
    }
}

TEST(HitDistance, SegmentDistanceFallsBackToTheEndsOnOverflow) {
    // The squared length overflows, so the distance is taken to the nearer end.
    const auto distance = GeometryPathHitTester::distanceToSegment(p(0, 5), p(-1e308, 0), p(1e308, 0));
    ASSERT_TRUE(distance);
    EXPECT_EQ(distance->value(), std::hypot(1e308, 5));
    // The fallback fails too when both ends are out of range: each is 3e308 away, so there is no
    // distance at all.
    EXPECT_FALSE(GeometryPathHitTester::distanceToSegment(p(1.5e308, 0), p(-1.5e308, 0), p(-1.5e308, 1)));
    // A segment of zero length has no direction to project onto, and the distance is that to its
    // one point.
    EXPECT_EQ(GeometryPathHitTester::distanceToSegment(p(3, 4), p(0, 0), p(0, 0))->value(), 5.0);
}

} // namespace vantiro
