/*
 * Pins the geometry that ElementBounds computes for the ends of lines: the path of each arrowhead
 * kind, the length of a head, the direction it takes from a list of points, and the circle path.
 * The outline helper asks for the same head through two functions and demands equal answers. The
 * outline tests tell apart a path, no head where the segment has no length, and an error where the
 * numbers overflow.
 */
#include "DrawModel/Element/Bounds/ElementBounds.hpp"

#include "tests/DrawModel/Element/ElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantiro {

using namespace ElementTestValues;

namespace {

// How far the wings stand off the shaft for a head 15 long. It fits the stroke width and segment
// of the first test, not other head lengths.
constexpr double headWing = 6.99461487232498;
// Offset of the control points when a quarter circle of radius 7.5 is drawn as one cubic curve:
// the usual factor of about 0.5523 times the radius, roughly 4.142.
constexpr double kappa = 7.5 * 0.5522847498307936;

PathCommand move(double x, double y) {
    return PathCommand::move(point(x, y));
}
PathCommand line(double x, double y) {
    return PathCommand::line(point(x, y));
}
PathCommand curve(double x1, double y1, double x2, double y2, double x, double y) {
    return PathCommand::cubicCurve(point(x1, y1), point(x2, y2), point(x, y));
}

// An empty result means that there is no head to draw. A failed computation also comes back empty,
// but marks the test as failed first, so callers can compare with nullopt. Cases that should fail
// must call ElementBounds directly.
std::optional<GeometryPath> outline(Arrowhead arrowhead, Point tip, Point from, double strokeWidth) {
    const auto result = ElementBounds::arrowheadOutline(arrowhead, tip, from, scalar(strokeWidth));
    EXPECT_TRUE(result.has_value());
    EXPECT_EQ(ElementBounds::makeArrowheadPoints(arrowhead, tip, from, scalar(strokeWidth)), result);
    return result.value_or(std::nullopt);
}

} // namespace

TEST(ArrowheadOutline, EachKindOnALongSegment) {
    // A segment from (0, 0) to the tip (100, 0) with stroke width 2: the head is 15 long (12 for the
    // diamonds, which take a quarter of the segment and 12 at least).
    const std::vector<PathCommand> chevron = {move(85, headWing), line(100, 0), line(85, -headWing)};
    // The back corners lie at 100 - 15 = 85. The triangle starts at the tip and is closed, where
    // the chevron runs from wing to wing through the tip and stays open.
    const std::vector<PathCommand> triangle = {move(100, 0), line(85, headWing), line(85, -headWing),
                                               PathCommand::close()};
    // The head runs from the tip at 100 back to 88 and is widest halfway, at 94, with 6 to either
    // side. Its length of 12 is below the cap of a quarter of the segment, here 25.
    const std::vector<PathCommand> diamond = {move(100, 0), line(94, 6), line(88, 0), line(94, -6),
                                              PathCommand::close()};
    // Radius 7.5 about (92.5, 0), so that the circle touches the tip; it starts at its top.
    const std::vector<PathCommand> circle = {
        move(92.5, -7.5),
        curve(92.5 + kappa, -7.5, 100, -kappa, 100, 0),
        curve(100, kappa, 92.5 + kappa, 7.5, 92.5, 7.5),
        curve(92.5 - kappa, 7.5, 85, kappa, 85, 0),
        curve(85, -kappa, 92.5 - kappa, -7.5, 92.5, -7.5),
        PathCommand::close(),
    };
    struct Case {
        const char* label;
        Arrowhead arrowhead;
        std::vector<PathCommand> commands;
    };
    // Filled and outline kinds share one path, so the difference between them is not part of the
    // geometry. The bar stands across the tip with 7.5 to either side, as long in all as the head
    // of an arrow.
    const Case cases[] = {
        {"arrow", Arrowhead(Arrowhead::Kind::arrow), chevron},
        {"unknown text draws as arrow", Arrowhead::fromRawString("harpoon"), chevron},
        {"bar", Arrowhead(Arrowhead::Kind::bar), {move(100, 7.5), line(100, -7.5)}},
        {"dot", Arrowhead(Arrowhead::Kind::dot), circle},
        {"circle", Arrowhead(Arrowhead::Kind::circle), circle},
        {"circle outline", Arrowhead(Arrowhead::Kind::circleOutline), circle},
        {"triangle", Arrowhead(Arrowhead::Kind::triangle), triangle},
        {"triangle outline", Arrowhead(Arrowhead::Kind::triangleOutline), triangle},
        {"diamond", Arrowhead(Arrowhead::Kind::diamond), diamond},
        {"diamond outline", Arrowhead(Arrowhead::Kind::diamondOutline), diamond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<GeometryPath> path = outline(c.arrowhead, point(100, 0), point(0, 0), 2);
        ASSERT_TRUE(path);
        // Commands are compared in order, so the starting corner and the direction of travel are
        // fixed along with the points.
        EXPECT_EQ(path->commands, c.commands);
    }
}

TEST(ArrowheadOutline, HeadLengthFollowsStrokeAndSegment) {
    // The back of a triangle head lies at tip - L along the shaft, so its x gives L.
    struct Case {
        const char* label;
        Arrowhead::Kind kind;
        double segment;
        double strokeWidth;
        double headLength;
    };
    // The triangle rows follow min(segment / 2, max(15, 4 * stroke)): a segment of 60 with stroke
    // 10 asks for 40 and is cut to 30. The diamond rows follow min(segment / 4, max(12, 4 *
    // stroke)): a segment of 20 with stroke 1 asks for 12 and is cut to 5.
    const Case cases[] = {
        {.label = "thin stroke, long segment",
         .kind = Arrowhead::Kind::triangle,
         .segment = 100,
         .strokeWidth = 2,
         .headLength = 15},
        {.label = "four times the stroke just passes 15",
         .kind = Arrowhead::Kind::triangle,
         .segment = 100,
         .strokeWidth = 4,
         .headLength = 16},
        {.label = "thick stroke, long segment",
         .kind = Arrowhead::Kind::triangle,
         .segment = 1000,
         .strokeWidth = 10,
         .headLength = 40},
        {.label = "thick stroke capped by half the segment",
         .kind = Arrowhead::Kind::triangle,
         .segment = 60,
         .strokeWidth = 10,
         .headLength = 30},
        {.label = "short segment",
         .kind = Arrowhead::Kind::triangle,
         .segment = 20,
         .strokeWidth = 1,
         .headLength = 10},
        {.label = "diamond on a 20-unit segment",
         .kind = Arrowhead::Kind::diamond,
         .segment = 20,
         .strokeWidth = 1,
         .headLength = 5},
        {.label = "diamond with a thick stroke",
         .kind = Arrowhead::Kind::diamond,
         .segment = 1000,
         .strokeWidth = 10,
         .headLength = 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<GeometryPath> path =
            outline(Arrowhead(c.kind), point(c.segment, 0), point(0, 0), c.strokeWidth);
        ASSERT_TRUE(path);
        // Both kinds in the table are made of straight lines, so the bounds of the control points
        // are the exact bounds of the head.
        const std::optional<Rect> box = path->controlPointBounds();
        ASSERT_TRUE(box);
        EXPECT_DOUBLE_EQ(box->minX().value(), c.segment - c.headLength);
    }
}

TEST(ArrowheadOutline, DegenerateOrOverflowingSegments) {
    const Arrowhead arrow(Arrowhead::Kind::arrow);
    // Tip on its from point: no arrowhead, and no failure.
    EXPECT_EQ(outline(arrow, point(3, 4), point(3, 4), 2), std::nullopt);
    // -0 and 0 are the same coordinate.
    EXPECT_EQ(outline(arrow, point(0, 0), point(-0.0, -0.0), 2), std::nullopt);

    // From -max to max is twice the largest number, which overflows. The bar's segment is 4e307
    // long, so its head is half of that, 2e307, and reaches 1e307 to either side; at y = 0.999 *
    // max there is only about 1.8e305 left.
    const double max = std::numeric_limits<double>::max();
    const auto failed = [](const auto& result) {
        return !result.has_value() && result.error() == ElementBoundsError::invalidDerivedGeometry;
    };
    // A segment longer than the largest number.
    EXPECT_TRUE(failed(ElementBounds::arrowheadOutline(arrow, point(max, 0), point(-max, 0), scalar(2))));
    // A finite segment whose bar reaches past the largest number.
    EXPECT_TRUE(failed(ElementBounds::arrowheadOutline(Arrowhead(Arrowhead::Kind::bar), point(0, max * 0.999),
                                                       point(-4e307, max * 0.999), scalar(1e307))));
}

TEST(ArrowheadDirection, ScansForTheFirstPointOffTheTip) {
    const Point a = point(0, 0), b = point(10, 0), c = point(10, 10);
    struct Case {
        const char* label;
        std::vector<Point> points;
        std::optional<ArrowheadDirection> start, end;
    };
    // A direction holds the end of the list first and then the nearest point that differs from it,
    // going inwards. For a, a, b, c, c the start gives a and b, and the end gives c and b. Without
    // two distinct points there is no direction.
    const Case cases[] = {
        {"empty", {}, std::nullopt, std::nullopt},
        {"one point", {a}, std::nullopt, std::nullopt},
        {"all on one spot", {c, c, c}, std::nullopt, std::nullopt},
        {"signed zeros are one spot", {a, point(-0.0, -0.0)}, std::nullopt, std::nullopt},
        {"two points", {a, b}, ArrowheadDirection{a, b}, ArrowheadDirection{b, a}},
        {"repeats at the ends are skipped",
         {a, a, b, c, c},
         ArrowheadDirection{a, b},
         ArrowheadDirection{c, b}},
        {"differs in y only", {b, c}, ArrowheadDirection{b, c}, ArrowheadDirection{c, b}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.label);
        EXPECT_EQ(ElementBounds::startArrowheadDirection(cs.points), cs.start);
        EXPECT_EQ(ElementBounds::firstDistinctSegment(cs.points), cs.start);
        EXPECT_EQ(ElementBounds::endArrowheadDirection(cs.points), cs.end);
        EXPECT_EQ(ElementBounds::lastDistinctSegment(cs.points), cs.end);
    }
}

TEST(CirclePath, OverflowingPointsFallBackToTheCentre) {
    const double max = std::numeric_limits<double>::max();
    // The right-most point would be at 1.09 * max and overflows. The top keeps x at 0.99 * max and
    // has y at -0.1 * max, so it can be represented.
    const Point center = point(max * 0.99, 0);
    const GeometryPath path = ElementBounds::circlePath(center, scalar(max * 0.1));
    // A move, four quarter curves and a close. The count is the same as for an ordinary circle, so
    // the fallback replaces points and drops no command.
    ASSERT_EQ(path.commands.size(), 6u);
    // The right-most point would pass the largest number; the top one does not.
    const PathCommand second = path.commands[1];
    // The first curve runs from the top to the right-most point, so its end is the one that
    // overflows. The pointer refers into the local copy above, which has to stay alive while it is
    // used.
    const auto* first = std::get_if<PathCommand::CubicCurve>(&second.variant());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->end, center);
    EXPECT_EQ(path.commands[0], PathCommand::move(point(max * 0.99, -max * 0.1)));
}

} // namespace vantiro
