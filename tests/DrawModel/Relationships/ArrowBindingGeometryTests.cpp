/*
 * Checks the geometry of an arrow end bound to a shape. A binding stores its anchor as a ratio of
 * the target's frame; the first two tests convert scene points to ratios and back, and the third
 * reads the ends of an arrow. The later tests combine these in boundEndpointLocation: it starts at
 * the anchor, looks towards the opposite end, and either stops the arrow 6 outside the outline,
 * stays on the anchor, or gives no value. The opposite terminal is optional; without it the
 * arrow's stored far end sets the direction.
 */
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "tests/DrawModel/Relationships/ArrowBindingTestSupport.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace vantiro {

using namespace BindingFixtures;

namespace {

// A rectangle named "box" that names the arrow "a", and the terminal of the
// arrow's start on it.
ArrowTerminal startOn(const Element& target, Point from, Point to, const ElementBinding& startBinding,
                      std::optional<ElementBinding> endBinding = std::nullopt) {
    // The same binding goes into the arrow's start and into the terminal, so the two agree.
    return ArrowTerminal{arrow("a", from, to, startBinding, std::move(endBinding)), LinearEndpoint::start,
                         target, startBinding};
}

// With the default size the centre lies at (50, 50) and the right side at x = 100, which the
// expected points below build on.
Element box(double x = 0, double y = 0, double w = 100, double h = 100) {
    return rectangle("box", x, y, w, h, std::vector<BoundElement>{arrowEntry("a")});
}

} // namespace

TEST(ArrowBindingGeometry, RatiosOfTheUnrotatedFrame) {
    const Element wide = rectangle("r", 0, 0, 100, 50);
    const Element narrow = rectangle("n", 0, 0, 4, 50);
    const Element flat = rectangle("z", 10, 0, 0, 50);
    const Element turned = shape(ElementKind::rectangle(), "t", rect(0, 0, 100, 50), 1.234);
    struct Case {
        const char* label;
        // A reference, so the elements are declared before the table and outlive it.
        const Element& on;
        Point scene;
        Point ratio;
    };
    // The ratio is the distance from the frame's left or top edge divided by the side, but by at
    // least 6. On the rectangle 4 wide, x = 3 gives 3 / 6 = 0.5, and on the one of zero width at x
    // = 10, x = 13 gives (13 - 10) / 6 = 0.5. The minimum keeps the division defined for a side of
    // zero.
    const Case cases[] = {
        {"centre", wide, point(50, 25), point(0.5, 0.5)},
        {"beyond the frame, not clamped", wide, point(150, 25), point(1.5, 0.5)},
        {"side narrower than the gap divides by the gap", narrow, point(3, 25), point(0.5, 0.5)},
        {"zero width still gives a ratio", flat, point(13, 25), point(0.5, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ArrowBindingGeometry::fixedPoint(c.scene, c.on), c.ratio);
    }
    // Rotation leaves the centre where it is, so the ratio is one half at any angle; the tolerance
    // absorbs rounding from the trigonometry.
    const auto centre = ArrowBindingGeometry::fixedPoint(point(50, 25), turned);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x.value(), 0.5, 1e-12);
    EXPECT_NEAR(centre->y.value(), 0.5, 1e-12);
}

TEST(ArrowBindingGeometry, RatiosBackToSceneClampedToTen) {
    const Element wide = rectangle("r", 0, 0, 100, 50);
    const Element narrow = rectangle("n", 0, 0, 4, 50);
    const Element flat = rectangle("z", 10, 0, 0, 50);
    struct Case {
        const char* label;
        const Element& on;
        Point ratio;
        Point scene;
    };
    // This direction multiplies by the plain side without the minimum of 6, so narrow shapes do
    // not round-trip: x = 3 on a width of 4 became 0.5 above, and 0.5 comes back as 2. Ratios are
    // limited to the range -10 to 10 first, so 12 on a width of 100 lands at 1000 and not at 1200.
    const Case cases[] = {
        {"centre", wide, point(0.5, 0.5), point(50, 25)},
        {"narrow side uses the plain width", narrow, point(0.5, 0.5), point(2, 25)},
        {"zero width lands on the left edge", flat, point(0.7, 0.5), point(10, 25)},
        {"12 maps like 10", wide, point(12, 0), point(1000, 0)},
        {"1e6 maps like 10", wide, point(1e6, 0), point(1000, 0)},
        {"-25 maps like -10", wide, point(-25, 0), point(-1000, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ArrowBindingGeometry::point(c.ratio, c.on), c.scene);
    }
}

TEST(ArrowBindingGeometry, EndpointsOfTwoPointLinesOnly) {
    const Element a = arrow("a", point(10, 20), point(110, 70));
    EXPECT_EQ(ArrowBindingGeometry::endpointLocation(LinearEndpoint::start, a), point(10, 20));
    EXPECT_EQ(ArrowBindingGeometry::endpointLocation(LinearEndpoint::end, a), point(110, 70));
    // A line with a bend has ends too, but more than two points gives no value, as do elements
    // that are not linear.
    EXPECT_FALSE(ArrowBindingGeometry::endpointLocation(
        LinearEndpoint::start,
        linear(LinearElementType::line, "l", {point(0, 0), point(5, 5), point(9, 0)})));
    EXPECT_FALSE(ArrowBindingGeometry::endpointLocation(LinearEndpoint::start, rectangle("r", 0, 0, 5, 5)));
    EXPECT_FALSE(ArrowBindingGeometry::endpointLocation(LinearEndpoint::start, freeDraw("f")));
}

TEST(ArrowBindingGeometry, BoundEndStandsOffTheOutline) {
    const Element target = box();
    const ElementBinding centre = binding("box", point(0.5, 0.5));
    // From the anchor (50, 50) towards (300, 50) the outline is crossed at x = 100, and the gap of
    // 6 gives 106.
    EXPECT_EQ(ArrowBindingGeometry::boundEndpointLocation(
                  startOn(target, point(0, 0), point(300, 50), centre), std::nullopt),
              point(106, 50));
    // The far end's anchor, when bound with a fixed point, is the direction
    // rather than its position.
    const Element other = rectangle("far", 300, 0, 100, 100, std::vector<BoundElement>{arrowEntry("a")});
    const ElementBinding farBinding = binding("far", point(0.5, 0.5));
    // The stored end (0, 300) points down and to the left, so a result of (106, 50) proves that
    // the other shape's anchor at (350, 50) was used instead.
    const ArrowTerminal start = startOn(target, point(0, 0), point(0, 300), centre, farBinding);
    const ArrowTerminal end{start.arrow, LinearEndpoint::end, other, farBinding};
    EXPECT_EQ(ArrowBindingGeometry::oppositeReferencePoint(start, end), point(350, 50));
    EXPECT_EQ(ArrowBindingGeometry::boundEndpointLocation(start, end), point(106, 50));
    // Seen from the other end, the far shape's outline is crossed at x = 300 and the gap is taken
    // towards the box: 300 - 6 = 294.
    EXPECT_EQ(ArrowBindingGeometry::boundEndpointLocation(end, start), point(294, 50));
}

TEST(ArrowBindingGeometry, WhenTheEndSitsOnItsAnchorOrIsLeftAlone) {
    const Element target = box();
    const Point far = point(300, 50);
    const Element sameTarget = box();
    // Covers x from 104 to 204 and y from 40 to 140, so the routed point (106, 50) would fall
    // inside it.
    const Element lowTarget = rectangle("low", 104, 40, 100, 100, std::vector<BoundElement>{arrowEntry("a")});
    struct Case {
        const char* label;
        ArrowTerminal terminal;
        std::optional<ArrowTerminal> opposite;
        std::optional<Point> expected;
    };
    const ElementBinding centre = binding("box", point(0.5, 0.5));
    const ArrowTerminal plain = startOn(target, point(0, 0), far, centre);
    // No value means the end is left alone: the binding has no fixed point or an unknown mode, or
    // the opposite terminal is not the other end of this same arrow. A point equal to the anchor
    // means routing was given up. With the far end at (110, 50) the routed point (106, 50) would
    // be only 4 away, under the minimum of 10. An anchor at ratio 1.5 lies at x = 150, already
    // outside, and the way to x = 300 meets no outline.
    const Case cases[] = {
        {"no fixed point", startOn(target, point(0, 0), far, binding("box", std::nullopt)), std::nullopt,
         std::nullopt},
        {"unknown mode", startOn(target, point(0, 0), far, binding("box", point(0.5, 0.5), "Inside")),
         std::nullopt, std::nullopt},
        {"inside mode pins the anchor even with the far end inside",
         startOn(target, point(0, 0), point(60, 60), binding("box", point(0.25, 0.5), "inside")),
         std::nullopt, point(25, 50)},
        {"orbit mode routes like no mode",
         startOn(target, point(0, 0), far, binding("box", point(0.5, 0.5), "orbit")), std::nullopt,
         point(106, 50)},
        {"far end inside the outline", startOn(target, point(0, 0), point(70, 70), centre), std::nullopt,
         point(50, 50)},
        {"closer than 10 to the far end", startOn(target, point(0, 0), point(110, 50), centre), std::nullopt,
         point(50, 50)},
        {"anchor outside with no crossing toward the far end",
         startOn(target, point(0, 0), far, binding("box", point(1.5, 0.5))), std::nullopt, point(150, 50)},
        {"opposite terminal of another arrow", plain,
         ArrowTerminal{arrow("b", point(0, 0), far), LinearEndpoint::end, target, centre}, std::nullopt},
        {"opposite terminal of the same end", plain, plain, std::nullopt},
        {"both ends on the same shape", plain,
         ArrowTerminal{plain.arrow, LinearEndpoint::end, sameTarget, binding("box", point(1.5, 0.5))},
         point(50, 50)},
        {"routed end would land inside the far end's target", plain,
         ArrowTerminal{plain.arrow, LinearEndpoint::end, lowTarget, binding("low", point(0.5, 0.1))},
         point(50, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ArrowBindingGeometry::boundEndpointLocation(c.terminal, c.opposite), c.expected);
    }
}

TEST(ArrowBindingGeometry, TargetsWithoutRoomToRoute) {
    const ElementBinding centre = binding("box", point(0.5, 0.5));
    // With a width of zero the anchor is at x = 0 for any ratio, and the end stays on it instead
    // of being routed.
    const Element flat = rectangle("box", 0, 0, 0, 100, std::vector<BoundElement>{arrowEntry("a")});
    EXPECT_EQ(ArrowBindingGeometry::boundEndpointLocation(startOn(flat, point(0, 0), point(300, 50), centre),
                                                          std::nullopt),
              point(0, 50));
    const Element label = text("box", rect(0, 0, 100, 100));
    EXPECT_EQ(ArrowBindingGeometry::boundEndpointLocation(startOn(label, point(0, 0), point(300, 50), centre),
                                                          std::nullopt),
              point(106, 50));
    // The first and last points match the usual setup; the middle point alone makes the end
    // unroutable, so there is no value.
    const Element threePoints =
        linear(LinearElementType::arrow, "a", {point(0, 0), point(10, 0), point(300, 50)}, centre);
    EXPECT_FALSE(ArrowBindingGeometry::boundEndpointLocation(
        ArrowTerminal{threePoints, LinearEndpoint::start, box(), centre}, std::nullopt));
}

} // namespace vantiro
