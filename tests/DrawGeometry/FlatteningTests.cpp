/*
 * Checks how paths are turned into polylines: which contours come out, how closely they follow
 * curves, and where subdivision stops. Most tests go through flatten, which yields one list of
 * points per sub-path; the depth test calls the recursive curve functions directly, and these
 * append to a vector the caller owns. Curve accuracy is judged against points sampled
 * independently by GeometryPath, so an error in the subdivision does not hide itself.
 */
#include "DrawGeometry/GeometryPathHitTester.hpp"

#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantiro {

using namespace GeometryTestSupport;

namespace {
PathContour open(std::vector<Point> points) {
    return PathContour{std::move(points), false};
}
PathContour closed(std::vector<Point> points) {
    return PathContour{std::move(points), true};
}

// The largest distance from a dense sampling of the curve to the polyline.
double deviation(const GeometryPath& curve, const std::vector<Point>& polyline) {
    // Takes the nearest segment for each sample, then the worst of those distances. With fewer
    // than two polyline points there is no segment, so the result is infinite and the tolerance
    // check fails. The measure runs one way, from curve to polyline, and does not notice a
    // polyline that strays elsewhere.
    double worst = 0;
    for (const Point& sample : curve.sampledPoints(400)) {
        double nearest = INFINITY;
        for (std::size_t i = 0; i + 1 < polyline.size(); ++i)
            nearest = std::min(
                nearest,
                GeometryPathHitTester::distanceToSegment(sample, polyline[i], polyline[i + 1])->value());
        worst = std::max(worst, nearest);
    }
    return worst;
}
} // namespace

TEST(Flattening, FollowsTheContourRules) {
    struct Case {
        const char* label;
        GeometryPath path;
        double tolerance;
        std::vector<PathContour> contours;
    };
    // Nothing is emitted until the first move. After a close, the current point is back at the
    // sub-path's start, and the next drawing command opens a new, open contour there: in the
    // third-listed square case, lineTo(0, 10) yields (0, 0), (0, 10). A closed contour carries a
    // flag and not a repeated first point, yet a first point the path itself draws to again is
    // kept. The curve with its peak at y = 50 collapses to its chord under a tolerance of 1000.
    const Case cases[] = {
        {"empty path", path({}), 1, {}},
        {"line before any move", path({lineTo(1, 1)}), 1, {}},
        {"commands before a move are ignored",
         path({lineTo(1, 1), quadTo(2, 2, 3, 0), cubicTo(1, 1, 2, 2, 3, 3), closePath(), moveTo(0, 0),
               lineTo(1, 0)}),
         1,
         {open({p(0, 0), p(1, 0)})}},
        {"close keeps the start for what follows",
         path({moveTo(0, 0), lineTo(10, 0), lineTo(10, 10), closePath(), lineTo(0, 10)}),
         1,
         {closed({p(0, 0), p(10, 0), p(10, 10)}), open({p(0, 0), p(0, 10)})}},
        {"curve after close starts at the sub-path start",
         path({moveTo(2, 2), lineTo(3, 2), closePath(), quadTo(2, 2, 5, 2)}),
         1,
         {closed({p(2, 2), p(3, 2)}), open({p(2, 2), p(5, 2)})}},
        {"consecutive moves", path({moveTo(0, 0), moveTo(5, 5)}), 1, {open({p(0, 0)}), open({p(5, 5)})}},
        {"close right after move", path({moveTo(4, 4), closePath()}), 1, {closed({p(4, 4)})}},
        {"repeated close adds nothing",
         path({moveTo(0, 0), lineTo(1, 0), closePath(), closePath()}),
         1,
         {closed({p(0, 0), p(1, 0)})}},
        {"closed contour does not repeat its first point",
         path({moveTo(0, 0), lineTo(1, 0), lineTo(0, 0), closePath()}),
         1,
         {closed({p(0, 0), p(1, 0), p(0, 0)})}},
        {"control point on the chord",
         path({moveTo(0, 0), quadTo(50, 0, 100, 0)}),
         1,
         {open({p(0, 0), p(100, 0)})}},
        {"tolerance larger than the bulge",
         path({moveTo(0, 0), quadTo(50, 100, 100, 0)}),
         1000,
         {open({p(0, 0), p(100, 0)})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Contours are compared as a whole, so their order, their points and the order of those
        // points are all fixed by the table.
        EXPECT_EQ(GeometryPathHitTester::flatten(c.path, s(c.tolerance)), c.contours);
    }
}

TEST(Flattening, CurvesStayWithinToleranceAndEndOnTheirEndPoint) {
    struct Case {
        const char* label;
        GeometryPath curve;
        double tolerance;
    };
    // These curves leave their chords by far more than the tolerance; the quadratic, for one,
    // peaks at y = 50 above a chord on y = 0. A single chord therefore cannot pass, and
    // subdivision has to happen.
    const Case cases[] = {
        {"quadratic, tolerance 1", path({moveTo(0, 0), quadTo(50, 100, 100, 0)}), 1},
        {"quadratic, fine", path({moveTo(0, 0), quadTo(50, 100, 100, 0)}), 0.01},
        {"cubic S bend", path({moveTo(0, 0), cubicTo(100, 0, -50, 100, 60, 100)}), 0.25},
        {"cubic loop", path({moveTo(0, 0), cubicTo(100, 100, 0, 100, 100, 0)}), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto contours = GeometryPathHitTester::flatten(c.curve, s(c.tolerance));
        // Must be an ASSERT, because the next line indexes the first contour and would read past
        // the end if there were none.
        ASSERT_EQ(contours.size(), 1u);
        const std::vector<Point>& points = contours[0].points;
        EXPECT_GT(points.size(), 2u);
        // One sample per curve leaves just the end points, so the last one is the curve's exact
        // end. The polyline has to land on it without rounding error, or a following segment would
        // start beside it.
        EXPECT_EQ(points.back(), c.curve.sampledPoints(1).back());
        EXPECT_LE(deviation(c.curve, points), c.tolerance);
    }
}

TEST(Flattening, IsBoundedByDepthTen) {
    std::vector<Point> points;
    // The tolerance of 1e-300 is out of reach for this curve, so the depth limit ends the
    // recursion: ten halvings give 2^10 = 1024 pieces. Each piece appends its end point and not
    // its start, which is why the count is 1024 and not 1025; the caller has to add the starting
    // point itself.
    GeometryPathHitTester::flattenCubic(p(0, 0), p(1e6, 1e6), p(-1e6, 1e6), p(1, 0), s(1e-300), 0, points);
    EXPECT_EQ(points.size(), 1024u);
    EXPECT_EQ(points.back(), p(1, 0));

    points.clear();
    GeometryPathHitTester::flattenQuadratic(p(0, 0), p(1e6, 1e6), p(1, 0), s(1e-300), 0, points);
    EXPECT_EQ(points.size(), 1024u);

    // Clearing matters because the flattening functions append. Starting at depth 10 leaves no
    // halving to do, so the whole curve is replaced by its end point.
    points.clear();
    GeometryPathHitTester::flattenQuadratic(p(0, 0), p(1e6, 1e6), p(1, 0), s(1e-300), 10, points);
    EXPECT_EQ(points, std::vector<Point>{p(1, 0)});
}

TEST(Flattening, NonPositiveToleranceGivesNothing) {
    const GeometryPath shape = path({moveTo(0, 0), lineTo(10, 0), quadTo(10, 10, 0, 10), closePath()});
    // Shows that the shape does yield contours at a valid tolerance, so the empty results below
    // are due to the tolerance alone. Even the straight line is dropped then, not just the curve.
    EXPECT_FALSE(GeometryPathHitTester::flatten(shape, s(1)).empty());
    EXPECT_TRUE(GeometryPathHitTester::flatten(shape, s(0)).empty());
    EXPECT_TRUE(GeometryPathHitTester::flatten(shape, s(-0.0)).empty());
    EXPECT_TRUE(GeometryPathHitTester::flatten(shape, s(-1)).empty());
}

TEST(Flattening, OverflowingSubdivisionFallsBackToTheChord) {
    // The first midpoint of start and control lies beyond the largest double.
    const GeometryPath reaching = path({moveTo(1.5e308, 0), quadTo(1.5e308, 1e308, 0, 0)});
    // Adding 1.5e308 to itself gives 3e308, so the midpoint cannot be formed. The curve still
    // contributes its end point, and the contour stays connected from start to end.
    const auto contours = GeometryPathHitTester::flatten(reaching, s(1));
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].points, (std::vector<Point>{p(1.5e308, 0), p(0, 0)}));

    const GeometryPath reachingCubic = path({moveTo(1.5e308, 0), cubicTo(1.5e308, 1e308, 0, 1e308, 0, 0)});
    const auto cubicContours = GeometryPathHitTester::flatten(reachingCubic, s(1));
    ASSERT_EQ(cubicContours.size(), 1u);
    EXPECT_EQ(cubicContours[0].points, (std::vector<Point>{p(1.5e308, 0), p(0, 0)}));
}

} // namespace vantiro
