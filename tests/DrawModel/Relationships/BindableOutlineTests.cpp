/*
 * Tests the outline of elements: whether a point lies within it, where a segment crosses it, and
 * which elements have one at all. BindableOutline::make builds it from an element and gives
 * nothing for kinds without an outline, so the result is asserted before it is queried. Queries
 * take and return scene points, while shape() shows the unrotated form relative to the frame's
 * corner. Crossings are compared exactly for the upright rectangle and within 1e-9 where a curve
 * or a rotation brings rounding.
 */
#include "DrawModel/Relationships/Arrows/BindableOutline.hpp"
#include "tests/DrawModel/Relationships/ArrowBindingTestSupport.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace vantiro {

using namespace BindingFixtures;

TEST(BindableOutline, ContainsInsideAndOnTheOutline) {
    const Element square = rectangle("r", 10, 10, 100, 50);
    // A quarter turn about the centre (60, 35) swaps the sides: the outline covers x from 35 to 85
    // and y from -15 to 85. So (60, 84) is inside and (100, 35) is not.
    const Element turned = shape(ElementKind::rectangle(), "q", rect(10, 10, 100, 50), std::numbers::pi / 2);
    const Element ellipse = shape(ElementKind::ellipse(), "e", rect(0, 0, 100, 50));
    const Element diamond = shape(ElementKind::diamond(), "d", rect(0, 0, 100, 100));
    const Element triangle = shape(ElementKind::triangle(), "t", rect(0, 0, 100, 100));
    const Element label = text("x", rect(0, 0, 40, 20));
    struct Case {
        const char* label;
        // Refers to the elements declared above, which outlive the table.
        const Element& element;
        Point point;
        bool inside;
    };
    // Points near a frame corner miss the curved and pointed shapes. At (99, 5) the ellipse's sum
    // of squares is 0.98 squared plus 0.8 squared, about 1.6 and so above 1; at (10, 10) the
    // diamond's is 40/50 + 40/50 = 1.6. The triangle's apex is at the top centre, so at y = 5 it
    // spans only x from 47.5 to 52.5.
    const Case cases[] = {
        {"rectangle corner counts as inside", square, point(110, 60), true},
        {"just past the rectangle's corner", square, point(110.5, 60), false},
        {"rotated rectangle reaches below its frame", turned, point(60, 84), true},
        {"rotated rectangle no longer spans its frame", turned, point(100, 35), false},
        {"ellipse right vertex", ellipse, point(100, 25), true},
        {"ellipse top vertex", ellipse, point(50, 0), true},
        {"ellipse frame corner region", ellipse, point(99, 5), false},
        {"diamond centre", diamond, point(50, 50), true},
        {"diamond frame corner", diamond, point(10, 10), false},
        {"triangle base centre", triangle, point(50, 90), true},
        {"triangle top corner", triangle, point(5, 5), false},
        {"text frame", label, point(40, 20), true},
        {"outside the text frame", label, point(41, 20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto outline = BindableOutline::make(c.element);
        ASSERT_TRUE(outline);
        EXPECT_EQ(outline->contains(c.point), c.inside);
    }
}

TEST(BindableOutline, CrossingsRunFromTheFirstPointToTheSecond) {
    const auto square = BindableOutline::make(rectangle("r", 0, 0, 100, 50));
    ASSERT_TRUE(square);
    EXPECT_EQ(square->intersections(point(-50, 25), point(150, 25)),
              (std::vector<Point>{point(0, 25), point(100, 25)}));
    EXPECT_EQ(square->intersections(point(150, 25), point(-50, 25)),
              (std::vector<Point>{point(100, 25), point(0, 25)}));
    // The two points bound a segment, not an endless line: one wholly inside crosses nothing, and
    // one that starts inside crosses once, on its way out.
    EXPECT_TRUE(square->intersections(point(10, 10), point(90, 40)).empty());
    EXPECT_EQ(square->intersections(point(50, 25), point(300, 25)), (std::vector<Point>{point(100, 25)}));

    const auto ellipse = BindableOutline::make(shape(ElementKind::ellipse(), "e", rect(0, 0, 100, 50)));
    ASSERT_TRUE(ellipse);
    const std::vector<Point> across = ellipse->intersections(point(-10, 25), point(110, 25));
    ASSERT_EQ(across.size(), 2u);
    EXPECT_NEAR(across[0].x.value(), 0, 1e-9);
    EXPECT_NEAR(across[1].x.value(), 100, 1e-9);

    // A rotated outline answers in scene coordinates.
    const auto turned = BindableOutline::make(
        shape(ElementKind::rectangle(), "q", rect(0, 0, 100, 50), std::numbers::pi / 2));
    ASSERT_TRUE(turned);
    // Turned about (50, 25), the rectangle spans y from -25 to 75. The segment stops at the
    // centre, so it meets the top edge alone, at y = -25.
    const std::vector<Point> down = turned->intersections(point(50, -100), point(50, 25));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_NEAR(down[0].y.value(), -25, 1e-9);
}

TEST(BindableOutline, DegenerateAndUnboundableElements) {
    struct Case {
        const char* label;
        Element element;
    };
    // A side of zero still yields an outline, but one that holds nothing: not even (0, 25), which
    // lies on the collapsed rectangle, counts as inside, and a segment running along or through
    // the shape has no crossings.
    const Case degenerate[] = {
        {"rectangle of width 0", rectangle("r", 0, 0, 0, 50)},
        {"ellipse of width 0", shape(ElementKind::ellipse(), "e", rect(0, 0, 0, 50))},
        {"diamond of height 0", shape(ElementKind::diamond(), "d", rect(0, 0, 50, 0))},
        {"triangle of height 0", shape(ElementKind::triangle(), "t", rect(0, 0, 50, 0))},
    };
    for (const Case& c : degenerate) {
        SCOPED_TRACE(c.label);
        const auto outline = BindableOutline::make(c.element);
        ASSERT_TRUE(outline);
        EXPECT_FALSE(outline->contains(point(0, 0)));
        EXPECT_FALSE(outline->contains(point(0, 25)));
        EXPECT_TRUE(outline->intersections(point(-10, 0), point(60, 0)).empty());
    }
    // For these kinds make gives no outline at all, which callers can tell apart from the empty
    // outlines above.
    const Case without[] = {
        {"line", line("l", point(0, 0), point(10, 10))},
        {"arrow", arrow("a", point(0, 0), point(10, 10))},
        {"free draw", freeDraw("f")},
        {"unsupported", unsupported("u")},
    };
    for (const Case& c : without) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(BindableOutline::make(c.element));
    }
}

TEST(BindableOutline, ShapesInLocalCoordinates) {
    const auto diamond = BindableOutline::make(shape(ElementKind::diamond(), "d", rect(30, 40, 100, 60)));
    ASSERT_TRUE(diamond);
    // The frame's corner (30, 40) does not appear: the points are the midpoints of the sides of a
    // 100 by 60 box at the origin. The comparison also fixes their order, clockwise from the top.
    EXPECT_EQ(diamond->shape(), BindableOutline::Shape(BindableOutline::Polygon{
                                    {point(50, 0), point(100, 30), point(50, 60), point(0, 30)}}));
    const auto triangle = BindableOutline::make(shape(ElementKind::triangle(), "t", rect(30, 40, 100, 60)));
    ASSERT_TRUE(triangle);
    EXPECT_EQ(triangle->shape(),
              BindableOutline::Shape(BindableOutline::Polygon{{point(50, 0), point(100, 60), point(0, 60)}}));
    const auto label = BindableOutline::make(text("x", rect(30, 40, 100, 60)));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->shape(), BindableOutline::Shape(BindableOutline::Rectangle{rect(0, 0, 100, 60)}));
    // Outlines compare by geometry, so a text and a rectangle on the same frame are equal whatever
    // their kind or identifier.
    EXPECT_EQ(label, BindableOutline::make(rectangle("r", 30, 40, 100, 60)));
}

} // namespace vantiro
