/*
 * Tests the arithmetic that fits a text into a container and places it there. Containers and
 * labels are plain descriptions, built by the helpers below or read from elements; usableExtent
 * gives the room for text, contentBox adds the corner it starts from, and placement combines these
 * with the alignments and the container's angle. Arrows go another way: a label is centred on two
 * points, or keeps its stored centre when the arrow bends, and followedFrame carries it along when
 * the arrow changes. containerDimension runs the size calculation backwards, from text to
 * container.
 */
#include "DrawModel/Relationships/BoundText/BoundTextGeometry.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextResizeAnchor.hpp"
#include "tests/DrawModel/Relationships/ArrowBindingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vantiro {

using namespace BindingFixtures;

namespace {

// The angle is in radians, and the points are relative to the frame: (0, 0) and (100, 0) in a
// frame at (10, 10) stand for (10, 10) and (110, 10) in the scene.
BoundTextContainer container(BoundTextContainerKind kind, double x, double y, double w, double h,
                             double angle = 0, std::vector<Point> points = {}) {
    return BoundTextContainer{kind, rect(x, y, w, h), radians(angle), std::move(points)};
}

// Leaves the label's stored frame unset. Placement on a bent arrow depends on that frame, so tests
// of it set the field themselves.
BoundTextLabel label(double w, double h, TextAlign horizontal = TextAlign::Kind::left,
                     VerticalAlign vertical = VerticalAlign::Kind::top, double fontSize = 20) {
    return BoundTextLabel{*Size::make(w, h), scalar(fontSize), horizontal, vertical};
}

// The gap on one side between an ellipse's frame and its inscribed box, as a share of the
// half-axis: about 0.293, so a width of 100 gives 50 * 0.293, or about 14.64.
const double ellipseInset = 1 - std::sqrt(2.0) * 0.5;

} // namespace

TEST(BoundTextGeometry, UsableExtentPerKind) {
    using K = BoundTextContainerKind;
    struct Case {
        const char* label;
        BoundTextContainer container;
        BoundTextLabel text;
        double width, height;
    };
    // The padding is 5 on each side. An ellipse first takes its inscribed box, rounded: 100 *
    // 0.7071 gives 71, less 10 is 61. A diamond takes half a side: 101 / 2 = 50.5 rounds to 51,
    // less 10 is 41. An arrow's width is 220 at font size 20 unless its frame offers more, as 400
    // does with 0.7 * 400 = 280; its frame height counts only above 80, otherwise the label's
    // height is used.
    const Case cases[] = {
        {"rectangle loses the padding", container(K::rectangle, 0, 0, 100, 50), label(40, 20), 90, 40},
        {"triangle like a rectangle", container(K::triangle, 3, 4, 100, 50), label(40, 20), 90, 40},
        {"line like a rectangle", container(K::line, 0, 0, 30, 0), label(40, 20), 20, -10},
        {"ellipse rounds its inscribed box", container(K::ellipse, 0, 0, 100, 50), label(40, 20), 61, 25},
        {"diamond takes half of each side", container(K::diamond, 0, 0, 100, 60), label(40, 20), 40, 20},
        {"diamond rounds a half away from zero", container(K::diamond, 0, 0, 101, 60), label(40, 20), 41, 20},
        {"narrow container is not clamped", container(K::rectangle, 0, 0, 6, 50), label(40, 20), -4, 40},
        {"short arrow: font width, label height", container(K::arrow, 0, 0, 100, 30), label(40, 25), 220, 25},
        {"tall arrow keeps its height", container(K::arrow, 0, 0, 100, 81), label(40, 25), 220, 81},
        {"arrow exactly at the threshold", container(K::arrow, 0, 0, 100, 80), label(40, 25), 220, 25},
        {"long arrow: frame width wins", container(K::arrow, 0, 0, 400, 10), label(40, 25), 280, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto extent = BoundTextGeometry::usableExtent(c.container, c.text);
        // An extent below zero, such as -4 or -10, is still returned as a value and not as a
        // failure, so users of it have to expect one.
        ASSERT_TRUE(extent);
        EXPECT_EQ(extent->width.value(), c.width);
        EXPECT_EQ(extent->height.value(), c.height);
    }
}

TEST(BoundTextGeometry, ContentBoxInsetPerKind) {
    using K = BoundTextContainerKind;
    struct Case {
        const char* label;
        BoundTextContainer container;
        double x, y;
    };
    // The corner includes the padding of 5. The ellipse adds it to the gap of its inscribed box,
    // and the diamond to a quarter of each side: 100 / 4 + 5 = 30 and 60 / 4 + 5 = 20.
    const Case cases[] = {
        {"rectangle", container(K::rectangle, 0, 0, 100, 50), 5, 5},
        {"rectangle away from the origin", container(K::rectangle, 10, 20, 100, 50), 15, 25},
        {"ellipse", container(K::ellipse, 0, 0, 100, 50), 50 * ellipseInset + 5, 25 * ellipseInset + 5},
        {"diamond", container(K::diamond, 0, 0, 100, 60), 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto box = BoundTextGeometry::contentBox(c.container, label(40, 20));
        ASSERT_TRUE(box);
        // The comparison is exact, so even a change in the order of the floating-point steps can
        // break the ellipse case.
        EXPECT_EQ(box->origin.x.value(), c.x);
        EXPECT_EQ(box->origin.y.value(), c.y);
        EXPECT_EQ(box->usable, BoundTextGeometry::usableExtent(c.container, label(40, 20)));
    }
    // Checks the ellipse against a plain number, without relying on ellipseInset: 50 * 0.2929 + 5
    // is about 19.64.
    EXPECT_NEAR(
        BoundTextGeometry::contentBox(container(K::ellipse, 0, 0, 100, 50), label(1, 1))->origin.x.value(),
        19.64, 0.01);
    // An arrow has no content box, although usableExtent does answer for it.
    EXPECT_FALSE(BoundTextGeometry::contentBox(container(K::arrow, 0, 0, 100, 50), label(40, 20)));
}

TEST(BoundTextGeometry, PlacementFollowsAlignmentsAndPoints) {
    using K = BoundTextContainerKind;
    // The usable area is 90 by 40 from (5, 5). A 40 by 20 label leaves 50 across and 20 down:
    // centring adds half of that, giving (30, 15), while right and bottom add all of it, giving
    // (55, 25).
    const BoundTextContainer box = container(K::rectangle, 0, 0, 100, 50);
    const std::vector<Point> twoPoints = {point(0, 0), point(100, 0)};
    struct Case {
        const char* label;
        BoundTextContainer container;
        BoundTextLabel text;
        double x, y;
    };
    // For the arrow the midpoint of the two points is (10 + 50, 10) = (60, 10); taking off half
    // the label, 20 and 10, gives (40, 0).
    const Case cases[] = {
        {"centred and middle", box, label(40, 20, TextAlign::Kind::center, VerticalAlign::Kind::middle), 30,
         15},
        {"right and bottom", box, label(40, 20, TextAlign::Kind::right, VerticalAlign::Kind::bottom), 55, 25},
        {"left and top", box, label(40, 20, TextAlign::Kind::left, VerticalAlign::Kind::top), 5, 5},
        {"other texts align like left and top", box,
         label(40, 20, TextAlign::fromRawString("justify"), VerticalAlign::fromRawString("baseline")), 5, 5},
        {"arrow centres on its two points", container(K::arrow, 10, 10, 100, 0, 0, twoPoints), label(40, 20),
         40, 0},
        {"arrow ignores its own angle", container(K::arrow, 10, 10, 100, 0, 1.0, twoPoints), label(40, 20),
         40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto placed = BoundTextGeometry::placement(c.container, c.text);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->origin, point(c.x, c.y));
        if (c.container.kind == K::arrow) {
            EXPECT_EQ(placed->angle.radians().value(), 0);
        }
    }
    // A third point rules out centring on two, and this label has no stored frame to keep, so
    // there is no placement.
    const std::vector<Point> threePoints = {point(0, 0), point(50, 0), point(100, 0)};
    EXPECT_FALSE(
        BoundTextGeometry::placement(container(K::arrow, 0, 0, 100, 0, 0, threePoints), label(40, 20)));
}

TEST(BoundTextGeometry, ABentArrowKeepsItsLabelCentredWhereItStands) {
    // The label stands at (70, 40, 40, 20), centred on (90, 50), away from the arrow's frame centre.
    using K = BoundTextContainerKind;
    // The frame centre (100, 50) and the angle of 0.5 must not show in the results, which come
    // from the label's own centre and stay unturned.
    const BoundTextContainer bent =
        container(K::arrow, 0, 0, 200, 100, 0.5, {point(0, 0), point(100, 100), point(200, 0)});
    struct Case {
        const char* label;
        double width, height;
        double x, y;
    };
    // The centre (90, 50) is what stays fixed: a label of 60 by 30 starts at 90 - 30 = 60 and 50 -
    // 15 = 35.
    const Case cases[] = {
        {"its own size keeps its frame", 40, 20, 70, 40},
        {"a wider label grows about its centre", 60, 30, 60, 35},
        {"a narrower label shrinks about its centre", 20, 10, 80, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BoundTextLabel text = label(c.width, c.height, TextAlign::Kind::center, VerticalAlign::Kind::middle);
        text.frame = rect(70, 40, 40, 20);
        const auto placed = BoundTextGeometry::placement(bent, text);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->origin, point(c.x, c.y));
        EXPECT_EQ(placed->angle.radians().value(), 0);
    }
    // Same at the far end of the plane, where a centre and back would lose the last bits.
    BoundTextLabel far = label(0.7, 0.3);
    // Doubles near 1e15 lie 0.125 apart, so adding half of 0.7 and taking it off again would
    // round. A label of unchanged size has to keep its stored corner as it is.
    far.frame = rect(1e15 + 0.1, 0.1, 0.7, 0.3);
    const auto kept = BoundTextGeometry::placement(bent, far);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->origin, point(1e15 + 0.1, 0.1));
}

TEST(BoundTextGeometry, ALabelFrameFollowsItsContainer) {
    using K = BoundTextContainerKind;
    const std::vector<Point> points = {point(0, 0), point(50, 100), point(200, 0)};
    const BoundTextContainer former = container(K::arrow, 0, 0, 200, 100, 0, points);
    // Centred on (150, 75): 50 right of and 25 below the frame centre (100, 50).
    const Rect labelFrame = rect(130, 65, 40, 20);
    struct Case {
        const char* label;
        BoundTextContainer current;
        double x, y;
    };
    // The offset (50, 25) is scaled with the frame's sides, or turned with its angle, and added to
    // the new centre. Twice as wide gives (200 + 100, 50 + 25) = (300, 75), less half the label
    // (280, 65). Half a turn gives (100 - 50, 50 - 25) = (50, 25), so (30, 15). At height 0 the
    // vertical part becomes 0, which leaves (150, 0) and so (130, -10).
    const Case cases[] = {
        {"unchanged", former, 130, 65},
        {"moved", container(K::arrow, 30, -10, 200, 100, 0, points), 160, 55},
        {"twice as wide", container(K::arrow, 0, 0, 400, 100, 0, points), 280, 65},
        {"turned half a turn about its centre", container(K::arrow, 0, 0, 200, 100, std::numbers::pi, points),
         30, 15},
        {"flattened to no height keeps no vertical offset", container(K::arrow, 0, 0, 200, 0, 0, points), 130,
         -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto followed = BoundTextGeometry::followedFrame(labelFrame, former, c.current);
        ASSERT_TRUE(followed);
        EXPECT_NEAR(followed->minX().value(), c.x, 1e-9);
        EXPECT_NEAR(followed->minY().value(), c.y, 1e-9);
        // The label moves but keeps its size exactly, even when the arrow doubles in width.
        EXPECT_EQ(followed->size(), labelFrame.size());
    }
    // An unchanged container gives the very same frame, bit for bit.
    const Rect odd = rect(0.1, 0.7, 0.3, 0.9);
    EXPECT_EQ(BoundTextGeometry::followedFrame(odd, former, former), odd);
    // A side that was zero does not scale the offset along it.
    const BoundTextContainer flat = container(K::arrow, 0, 0, 200, 0, 0, points);
    // A former height of 0 offers no ratio to 80, so the offset of 75 from the flat centre stays
    // whole: 40 + 75 = 115, less half the label's height is 105.
    const auto fromFlat =
        BoundTextGeometry::followedFrame(labelFrame, flat, container(K::arrow, 0, 0, 200, 80, 0, points));
    ASSERT_TRUE(fromFlat);
    EXPECT_NEAR(fromFlat->minY().value(), 105, 1e-9);
}

TEST(BoundTextGeometry, PlacementTurnsWithTheContainer) {
    // Unrotated, the label starts at (5, 5) and is centred on (25, 15). Half a turn about the
    // container's centre (50, 25) takes that centre to (75, 35), so the corner is (55, 25). The
    // corner is the one before the label's own turn, and the angle is returned beside it.
    const auto placed = BoundTextGeometry::placement(
        container(BoundTextContainerKind::rectangle, 0, 0, 100, 50, std::numbers::pi), label(40, 20));
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->origin.x.value(), 55, 1e-9);
    EXPECT_NEAR(placed->origin.y.value(), 25, 1e-9);
    EXPECT_EQ(placed->angle.radians().value(), std::numbers::pi);

    // A negative zero angle counts as unrotated and is handed on as stored.
    const auto unrotated = BoundTextGeometry::placement(
        container(BoundTextContainerKind::rectangle, 0, 0, 100, 50, -0.0), label(40, 20));
    ASSERT_TRUE(unrotated);
    EXPECT_EQ(unrotated->origin, point(5, 5));
    // An equality check could not tell -0.0 from 0.0, hence the look at the sign bit.
    EXPECT_TRUE(std::signbit(unrotated->angle.radians().value()));
}

TEST(BoundTextGeometry, ContainerDimensionInvertsTheUsableExtent) {
    using K = BoundTextContainerKind;
    struct Case {
        const char* label;
        K kind;
        // Empty for the kinds that give no side for a text.
        std::optional<double> side;
    };
    // The text side is rounded up and padded first: 30.2 becomes 31 + 10 = 41. The diamond doubles
    // this to 82, and the ellipse multiplies it by the square root of 2, about 57.98, rounded to
    // 58. Put back through the rules of usableExtent, each side leaves 31, enough for the text.
    const Case cases[] = {
        {"rectangle", K::rectangle, 41}, {"triangle", K::triangle, 41},   {"diamond", K::diamond, 82},
        {"ellipse", K::ellipse, 58},     {"line", K::line, std::nullopt}, {"arrow", K::arrow, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto side = BoundTextGeometry::containerDimension(scalar(30.2), c.kind);
        ASSERT_EQ(side.has_value(), c.side.has_value());
        if (side) {
            EXPECT_EQ(side->value(), *c.side);
        }
    }
    // Doubling 1.7e308 goes past the largest double, and the overflow comes back as no value
    // instead of infinity.
    EXPECT_FALSE(BoundTextGeometry::containerDimension(scalar(1.7e308), K::diamond));
}

TEST(BoundTextGeometry, ResizeAnchorShares) {
    // The anchor decides how much of an amount is passed on: all of it, half of it or none.
    EXPECT_EQ(share(BoundTextResizeAnchor::top, scalar(10)), scalar(10));
    EXPECT_EQ(share(BoundTextResizeAnchor::centered, scalar(10)), scalar(5));
    EXPECT_EQ(share(BoundTextResizeAnchor::fixedOrigin, scalar(10)), scalar(0));
}

TEST(BoundTextGeometry, DescribesElements) {
    using K = BoundTextContainerKind;
    struct Case {
        const char* label;
        Element element;
        // Empty for elements that cannot hold a bound text.
        std::optional<K> kind;
    };
    const Case cases[] = {
        {"rectangle", rectangle("r", 0, 0, 10, 10), K::rectangle},
        {"ellipse", shape(ElementKind::ellipse(), "e", rect(0, 0, 10, 10)), K::ellipse},
        {"diamond", shape(ElementKind::diamond(), "d", rect(0, 0, 10, 10)), K::diamond},
        {"triangle", shape(ElementKind::triangle(), "t", rect(0, 0, 10, 10)), K::triangle},
        {"line", line("l", point(0, 0), point(10, 0)), K::line},
        {"arrow", arrow("a", point(0, 0), point(10, 0)), K::arrow},
        {"text", text("x", rect(0, 0, 10, 10)), std::nullopt},
        {"free draw", freeDraw("f"), std::nullopt},
        {"unsupported", unsupported("u"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(boundTextContainerKind(c.element), c.kind);
        const auto described = BoundTextContainer::from(c.element);
        // Both ways of asking must agree: an element has a description exactly when it has a
        // container kind.
        ASSERT_EQ(described.has_value(), c.kind.has_value());
        if (described) {
            EXPECT_EQ(described->frame, c.element.common().geometry.frame);
            // Lines and arrows bring their points along, two each in this table, while the other
            // kinds carry none.
            const bool linear = c.kind == K::line || c.kind == K::arrow;
            EXPECT_EQ(described->localPoints.size(), linear ? 2u : 0u);
        }
    }
    const Element label =
        text("x", rect(1, 2, 30, 12), std::nullopt, TextAlign::Kind::right, VerticalAlign::Kind::bottom);
    // Unlike the label helper, from also records the element's frame, which is what lets placement
    // keep a label where it stands on a bent arrow.
    EXPECT_EQ(BoundTextLabel::from(label),
              (BoundTextLabel{*Size::make(30, 12), scalar(20), TextAlign::Kind::right,
                              VerticalAlign::Kind::bottom, rect(1, 2, 30, 12)}));
    EXPECT_FALSE(BoundTextLabel::from(rectangle("r", 0, 0, 10, 10)));
}

} // namespace vantiro
