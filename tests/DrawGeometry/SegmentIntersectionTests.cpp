/*
 * Checks the points where a segment crosses the outline of a polygon or an ellipse given by its
 * bounding rectangle. Results are compared as whole vectors, so number, order and exact
 * coordinates all matter. Points must run from the segment's start to its end, and input that is
 * degenerate or overflows must give an empty list.
 */
#include "DrawGeometry/SegmentIntersection.hpp"

#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vantiro {

using namespace GeometryTestSupport;

TEST(SegmentIntersection, PolygonCrossingsRunFromStartToEnd) {
    const std::vector<Point> square{p(0, 0), p(10, 0), p(10, 10), p(0, 10)};
    const std::vector<Point> twoPoints{p(0, 0), p(10, 0)};
    const std::vector<Point> huge{p(-1e308, 0), p(1e308, 0), p(0, 10)};
    struct Case {
        const char* label;
        Point from, to;
        const std::vector<Point>& polygon;
        std::vector<Point> points;
    };
    // An edge owns its starting vertex but not its end, so a vertex shared by two edges is
    // reported once. Along y = 0, the edge leaving (10, 0) reports that point, while the edge
    // arriving at (0, 0) reports nothing and the parallel edges add none.
    const Case cases[] = {
        {"through", p(-5, 5), p(15, 5), square, {p(0, 5), p(10, 5)}},
        {"through backwards", p(15, 5), p(-5, 5), square, {p(10, 5), p(0, 5)}},
        {"zero length", p(5, 5), p(5, 5), square, {}},
        {"ending inside", p(-5, 5), p(5, 5), square, {p(0, 5)}},
        {"through two vertices, each once", p(-5, -5), p(15, 15), square, {p(0, 0), p(10, 10)}},
        {"along an edge meets only the vertex a crossing edge owns", p(-5, 0), p(15, 0), square, {p(10, 0)}},
        {"missing", p(-5, -5), p(-1, 20), square, {}},
        {"too few points", p(-5, 0), p(5, 0), twoPoints, {}},
        {"edge overflows", p(0, 5), p(0, -5), huge, {}},
        {"segment overflows", p(-1e308, 5), p(1e308, 5), square, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SegmentIntersection::polygonIntersections(c.from, c.to, c.polygon), c.points);
    }
}

TEST(SegmentIntersection, EllipseCrossingsRunFromStartToEnd) {
    struct Case {
        const char* label;
        Point from, to;
        Rect ellipse;
        std::vector<Point> points;
    };
    // A tangent gives one point, not the same point twice. Only the outline counts, so a segment
    // inside gives nothing and one leaving from inside gives just its exit. A zero-length segment
    // gives nothing even when it lies on the outline.
    const Case cases[] = {
        {"through", p(-5, 5), p(15, 5), r(0, 0, 10, 10), {p(0, 5), p(10, 5)}},
        {"through backwards", p(15, 5), p(-5, 5), r(0, 0, 10, 10), {p(10, 5), p(0, 5)}},
        {"tangent at the top", p(-5, 0), p(15, 0), r(0, 0, 10, 10), {p(5, 0)}},
        {"from the centre out", p(5, 5), p(5, 25), r(0, 0, 10, 20), {p(5, 20)}},
        {"wholly inside", p(4, 5), p(6, 5), r(0, 0, 10, 10), {}},
        {"missing", p(-5, -1), p(15, -1), r(0, 0, 10, 10), {}},
        {"zero width", p(-5, 5), p(15, 5), r(5, 0, 0, 10), {}},
        {"zero length", p(0, 5), p(0, 5), r(0, 0, 10, 10), {}},
        {"segment overflows", p(-1e308, 5), p(1e308, 5), r(0, 0, 10, 10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SegmentIntersection::ellipseIntersections(c.from, c.to, c.ellipse), c.points);
    }
}

} // namespace vantiro
