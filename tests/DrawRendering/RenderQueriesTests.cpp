/*
 * Checks three queries on render elements: the bounds they paint, whether a point hits them, and
 * whether a region contains or touches them. Small builders make square paths, text and
 * placeholders in local coordinates, and an element adds a frame and an angle that place them in
 * the world. The element's visual bounds are computed from the same primitives and transform when
 * it is built. Bounds count invisible strokes too, whereas the hit and region tests look only at
 * what is visible. Expected values follow from the simple shapes, mostly a square with one corner
 * at the origin.
 */
#include "DrawRendering/Queries/RenderBounds.hpp"
#include "DrawRendering/Queries/RenderElementHitTester.hpp"
#include "DrawRendering/Queries/RenderElementRegionTester.hpp"

#include "RenderingTestSupport.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace vantiro {
namespace {

using namespace RenderingTest;

// The factories return an optional that these short helpers dereference unchecked, so they may be
// given only values the factories accept.
Rect queryRect(double x, double y, double width, double height) {
    return *Rect::make(x, y, width, height);
}

Point queryPoint(double x, double y) {
    return *Point::make(x, y);
}

Scalar queryScalar(double value) {
    return *Scalar::make(value);
}

// One corner sits at the local origin and the sides run towards positive x and y. Closing the path
// draws the fourth side.
GeometryPath querySquarePath(double side) {
    return GeometryPath{{PathCommand::move(queryPoint(0, 0)), PathCommand::line(queryPoint(side, 0)),
                         PathCommand::line(queryPoint(side, side)), PathCommand::line(queryPoint(0, side)),
                         PathCommand::close()}};
}

// A missing alpha leaves the stroke or fill out altogether, while an alpha of 0 keeps it but makes
// it invisible. The tests below rely on that difference.
RenderPathPrimitive querySquare(double side, std::optional<double> strokeAlpha,
                                std::optional<double> fillAlpha, double strokeWidth = 2,
                                RenderPathInteraction interaction = RenderPathInteraction::traced()) {
    RenderPathPrimitive primitive{querySquarePath(side), std::nullopt, std::nullopt, FillRule::nonZero,
                                  interaction};
    if (strokeAlpha)
        primitive.stroke = RenderStroke{RenderColor::make(0, 0, 0, *strokeAlpha), strokeWidth, std::nullopt,
                                        StrokeCap::butt};
    if (fillAlpha)
        primitive.fill = RenderFill{RenderPaint::color(RenderColor::make(1, 0, 0, *fillAlpha)),
                                    RenderFillPattern::solid(), 1};
    return primitive;
}

RenderTextPrimitive queryText(Rect frame, double opacity, std::optional<Rect> ink = std::nullopt) {
    // The layout is real, but its ink box is then replaced by the caller's. Without one the ink is
    // cleared, so the bounds rest on the frame and do not depend on the font's glyphs.
    TextLayout layout = sharedEngine().layout(storedFrame("Hi", frame, 20, "top"));
    layout.inkBounds = ink;
    return RenderTextPrimitive{std::make_shared<const TextLayout>(std::move(layout)), frame,
                               RenderColor::make(0, 0, 0, 1), opacity};
}

RenderPlaceholderPrimitive queryPlaceholder(Rect frame) {
    return RenderPlaceholderPrimitive{
        frame, "embeddable",
        RenderStroke{RenderColor::make(0.5, 0.5, 0.5, 1), 1, DashPattern{{4, 4}}, StrokeCap::butt}};
}

// An element whose frame starts at the origin unless given, unrotated unless given.
RenderElement queryElement(std::vector<RenderPrimitive> primitives, Rect frame = queryRect(0, 0, 100, 100),
                           double angle = 0) {
    const ElementTransform transform = *ElementTransform::make(frame, *Angle::make(angle));
    // Has to come before the element is built, because the primitives are moved into it there.
    const std::optional<Rect> bounds =
        RenderBounds::visualBounds(primitives, transform.localToWorldTransform);
    return RenderElement{
        *ElementID::fromRawValue("query"), 1, 0, transform, std::move(primitives), bounds, {}};
}

void expectRectNear(const std::optional<Rect>& actual, Rect expected) {
    // A failure here returns only from this helper, which protects the dereferences below while
    // the calling test goes on.
    ASSERT_TRUE(actual);
    // Turned shapes go through sines and cosines, so their edges are compared with a small
    // tolerance.
    EXPECT_NEAR(actual->minX().value(), expected.minX().value(), 1e-9);
    EXPECT_NEAR(actual->minY().value(), expected.minY().value(), 1e-9);
    EXPECT_NEAR(actual->width().value(), expected.width().value(), 1e-9);
    EXPECT_NEAR(actual->height().value(), expected.height().value(), 1e-9);
}

TEST(RenderBounds, PrimitivesGrowByHalfTheirStrokeAndTextByItsInk) {
    const AffineTransform2D identity = AffineTransform2D::identity();
    // A stroke 4 wide reaches 2 beyond the path on each side, so the square from 0 to 10 grows to
    // run from -2 to 12.
    EXPECT_EQ(RenderBounds::primitiveBounds(querySquare(10, 1, std::nullopt, 4), identity),
              queryRect(-2, -2, 14, 14));
    EXPECT_EQ(RenderBounds::primitiveBounds(querySquare(10, std::nullopt, 1), identity),
              queryRect(0, 0, 10, 10));
    // Invisible strokes still count: bounds are what the primitives would paint.
    EXPECT_EQ(RenderBounds::primitiveBounds(querySquare(10, 0, std::nullopt, 4), identity),
              queryRect(-2, -2, 14, 14));

    // A negative stroke width gives no bounds at all, and one such primitive leaves the whole list
    // without bounds, even beside a valid square.
    const RenderPrimitive negative = querySquare(10, 1, std::nullopt, -2);
    EXPECT_EQ(RenderBounds::primitiveBounds(negative, identity), std::nullopt);
    const std::vector<RenderPrimitive> withNegative{querySquare(10, 1, 1), negative};
    EXPECT_EQ(RenderBounds::visualBounds(withNegative, identity), std::nullopt);
    EXPECT_EQ(RenderBounds::visualBounds({}, identity), std::nullopt);

    const Rect frame = queryRect(0, 0, 40, 20);
    EXPECT_EQ(RenderBounds::primitiveBounds(queryText(frame, 1), identity), frame);
    // Frame and ink are joined: x runs from the ink's -3 to its 47, and y from the frame's 0 to
    // its 20.
    EXPECT_EQ(RenderBounds::primitiveBounds(queryText(frame, 1, queryRect(-3, 2, 50, 10)), identity),
              queryRect(-3, 0, 50, 20));
    // The placeholder's border is 1 wide, so half a unit is added on each side.
    EXPECT_EQ(RenderBounds::primitiveBounds(queryPlaceholder(frame), identity),
              queryRect(-0.5, -0.5, 41, 21));

    // The square with its stroke spans -1 to 11 both ways and the text reaches x 40, so together
    // they are 41 by 12. Moving them by 5 puts the left edge at 4.
    const std::vector<RenderPrimitive> mixed{querySquare(10, 1, 1), queryText(queryRect(0, 0, 40, 5), 1)};
    EXPECT_EQ(RenderBounds::visualBounds(mixed,
                                         AffineTransform2D::translation(Scalar::constant(5), Scalar::zero())),
              queryRect(4, -1, 41, 12));
}

TEST(RenderBounds, RotatedElementsAndScenesUseTheBoxOfTheMappedCorners) {
    // A 100-square turned 45 degrees about its centre (50, 50) reaches 50 sqrt 2 from it, plus half the
    // stroke width.
    const RenderElement turned =
        queryElement({querySquare(100, 1, std::nullopt, 2)}, queryRect(0, 0, 100, 100), M_PI / 4);
    const double reach = 50 * std::sqrt(2.0) + 1;
    expectRectNear(turned.visualBounds, queryRect(50 - reach, 50 - reach, 2 * reach, 2 * reach));

    // The square's local origin lands on the frame's corner, so in the world it covers 200 to 210
    // by 300 to 310.
    const RenderElement moved = queryElement({querySquare(10, std::nullopt, 1)}, queryRect(200, 300, 10, 10));
    // An element without bounds is passed over in a scene: the joined box comes from the other
    // two. When it is the only element, the scene has no bounds either.
    RenderElement unbounded = moved;
    unbounded.visualBounds.reset();
    const RenderScene scene{{turned, unbounded, moved}, {}};
    expectRectNear(RenderBounds::contentBounds(scene),
                   queryRect(50 - reach, 50 - reach, 210 - (50 - reach), 310 - (50 - reach)));
    EXPECT_EQ(RenderBounds::contentBounds(RenderScene{{unbounded}, {}}), std::nullopt);
    // The far corner would lie at 1e308 + 1e308, beyond the largest double, so there is no box to
    // return.
    EXPECT_EQ(RenderBounds::transformedBounds(queryRect(0, 0, 1, 1),
                                              *AffineTransform2D::make(1e308, 0, 0, 1e308, 1e308, 0)),
              std::nullopt);
}

// Path bounds are taken point by point without mapping a copy of the path; they must be exactly the box
// of the mapped copy, grown by half the stroke, and absent wherever mapping the copy fails.
TEST(RenderBounds, PathBoundsAreExactlyTheBoxOfTheMappedPath) {
    // The path has each kind of command and some negative zeros. Its box covers the control points
    // as well, not just the curve that is drawn.
    const GeometryPath path{
        {PathCommand::move(queryPoint(-0.0, 3.25)),
         PathCommand::quadraticCurve(queryPoint(7.1, -2.3), queryPoint(0.1, 9.7)),
         PathCommand::cubicCurve(queryPoint(-4.4, 1e-9), queryPoint(5.5, 6.6), queryPoint(-0.0, -0.0)),
         PathCommand::line(queryPoint(12.125, -7.5)), PathCommand::close()}};
    // Only the path is replaced, so the stroke 3 wide stays and the expected box below grows by
    // 1.5.
    RenderPathPrimitive primitive = querySquare(1, 1, std::nullopt, 3);
    primitive.path = path;
    // No expected boxes are written here. Each is worked out in the loop by mapping a copy of the
    // path, and that also settles whether a case has a box at all.
    const struct {
        const char* label;
        AffineTransform2D transform;
    } cases[] = {
        {"identity", AffineTransform2D::identity()},
        {"moved", *AffineTransform2D::make(1, 0, 0, 1, 1234.5678, -0.1)},
        {"turned and moved",
         *AffineTransform2D::make(std::cos(0.3), std::sin(0.3), -std::sin(0.3), std::cos(0.3), 17.25, 3e5)},
        {"mirrored and scaled", *AffineTransform2D::make(-2.5, 0, 0, 1e-3, 0, 0)},
        {"overflowing", *AffineTransform2D::make(1e308, 0, 0, 1e308, 1e308, 0)},
        // Unrotated elements take their box from the extremes alone: equal to mapping every point, down
        // to the sign of a zero, and failing where one point would.
        {"moved onto zero", *AffineTransform2D::make(1, 0, 0, 1, 4.4, 7.5)},
        {"moved by negative zero", *AffineTransform2D::make(1, 0, 0, 1, -0.0, -0.0)},
        {"moved past the largest number", *AffineTransform2D::make(1, 0, 0, 1, 1.7976931348623157e308, 0)},
        {"moved past the smallest number", *AffineTransform2D::make(1, 0, 0, 1, 0, -1.7976931348623157e308)},
    };
    // The same box bit for bit: Rect equality would not tell -0 from 0.
    const auto queryBits = [](const std::optional<Rect>& rect) {
        // A missing box gives an empty list and a present one gives four values, so the two can
        // never compare equal.
        std::vector<std::uint64_t> bits;
        if (rect)
            for (double value :
                 {rect->minX().value(), rect->minY().value(), rect->width().value(), rect->height().value()})
                bits.push_back(std::bit_cast<std::uint64_t>(value));
        return bits;
    };
    // Gathers the extremes of the untransformed path by hand, with the control points included.
    // Closing adds no point, so that command falls through the branches.
    PathControlExtremes extremes;
    for (const PathCommand& command : path.commands)
        command.visit([&extremes](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            // The choice has to be made at compile time, because the step types have different
            // members and the branches not taken would not compile.
            if constexpr (std::is_same_v<Step, PathCommand::Move> ||
                          std::is_same_v<Step, PathCommand::Line>) {
                extremes.take(step.point);
            } else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
                extremes.take(step.control);
                extremes.take(step.end);
            } else if constexpr (std::is_same_v<Step, PathCommand::CubicCurve>) {
                extremes.take(step.control1);
                extremes.take(step.control2);
                extremes.take(step.end);
            }
        });
    const std::vector<RenderPrimitive> primitives{primitive};
    // Holds one entry for each primitive, in the same order, so the single path has a single
    // entry.
    const std::optional<PathControlExtremes> known[] = {extremes};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Stays empty if mapping the path or taking its box fails, and the query must then give
        // nothing as well.
        std::optional<Rect> expected;
        if (const std::optional<GeometryPath> mapped = path.applying(c.transform))
            if (const std::optional<Rect> box = mapped->controlPointBounds())
                expected = box->expanded(queryScalar(1.5));
        EXPECT_EQ(RenderBounds::primitiveBounds(primitive, c.transform), expected);
        EXPECT_EQ(queryBits(RenderBounds::primitiveBounds(primitive, c.transform)), queryBits(expected));
        // Passing the extremes gathered earlier must not change a single bit of the result
        // compared with going through the points.
        EXPECT_EQ(queryBits(RenderBounds::visualBounds(primitives, c.transform, known)), queryBits(expected));
    }
    // A path without commands has no points and so no box, not an empty box at the origin.
    EXPECT_EQ(
        RenderBounds::primitiveBounds(RenderPathPrimitive{GeometryPath{}, std::nullopt, std::nullopt,
                                                          FillRule::nonZero, RenderPathInteraction::traced()},
                                      AffineTransform2D::identity()),
        std::nullopt);
}

TEST(RenderElementHitTester, FillsThenOutlinesWithinToleranceAndHalfTheStroke) {
    struct Case {
        const char* label;
        RenderPrimitive primitive;
        Point point;
        double tolerance;
        bool hit;
    };
    const RenderPathInteraction boundary = RenderPathInteraction::tracedAndBoundaryHit();
    // The reach of a visible outline is the tolerance plus half the stroke: 2 + 1 = 3 beyond the
    // edge at 100, so 102.9 hits and 103.1 misses. A negative tolerance misses even in the middle
    // of a visible fill. Text takes its frame with the edges included but gets no tolerance, so
    // (40, 20) hits and (41, 20) misses despite a tolerance of 5. A placeholder is not hit even at
    // its centre.
    const Case cases[] = {
        {"negative tolerance", querySquare(100, 1, 1), queryPoint(50, 50), -1, false},
        {"on the centre line, tolerance 0", querySquare(100, 1, std::nullopt, 0), queryPoint(50, 0), 0, true},
        {"transparent fill: inside misses", querySquare(100, 1, 0), queryPoint(50, 50), 2, false},
        {"transparent fill: near the outline", querySquare(100, 1, 0), queryPoint(50, 102.9), 2, true},
        {"beyond tolerance and half the stroke", querySquare(100, 1, 0), queryPoint(50, 103.1), 2, false},
        {"visible fill: inside", querySquare(100, std::nullopt, 1), queryPoint(50, 50), 2, true},
        {"fill without boundary hits: just outside", querySquare(100, std::nullopt, 1), queryPoint(50, 101),
         2, false},
        {"fill with boundary hits: just outside", querySquare(100, std::nullopt, 1, 2, boundary),
         queryPoint(50, 101), 2, true},
        {"boundary hits need a visible fill", querySquare(100, std::nullopt, 0, 2, boundary),
         queryPoint(50, 100), 2, false},
        {"invisible stroke", querySquare(100, 0, std::nullopt), queryPoint(50, 100), 2, false},
        {"visible text inside its frame", queryText(queryRect(0, 0, 40, 20), 1), queryPoint(40, 20), 0, true},
        {"visible text outside its frame", queryText(queryRect(0, 0, 40, 20), 1), queryPoint(41, 20), 5,
         false},
        {"text with opacity 0", queryText(queryRect(0, 0, 40, 20), 0), queryPoint(20, 10), 5, false},
        {"placeholder", queryPlaceholder(queryRect(0, 0, 40, 20)), queryPoint(20, 10), 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The element has the default frame at the origin and no rotation, so the points in the
        // table are also local points.
        EXPECT_EQ(
            RenderElementHitTester::hitTest(queryElement({c.primitive}), c.point, queryScalar(c.tolerance)),
            c.hit);
    }

    // A fill painted with the canvas background does not catch points, although the same square
    // with an opaque color is hit at its centre in the table above.
    RenderPathPrimitive canvasFilled = querySquare(100, std::nullopt, 1);
    canvasFilled.fill->paint = RenderPaint::canvasBackground();
    EXPECT_FALSE(
        RenderElementHitTester::hitTest(queryElement({canvasFilled}), queryPoint(50, 50), queryScalar(2)));

    // The point is mapped into the element's space: a bar turned upright about (50, 5) runs from y -45 to 55.
    const RenderPathPrimitive bar{
        GeometryPath{{PathCommand::move(queryPoint(0, 5)), PathCommand::line(queryPoint(100, 5))}},
        RenderStroke{RenderColor::make(0, 0, 0, 1), 2, std::nullopt, StrokeCap::butt}, std::nullopt,
        FillRule::nonZero, RenderPathInteraction::traced()};
    const RenderElement upright = queryElement({bar}, queryRect(0, 0, 100, 10), M_PI / 2);
    // The first point lies on the turned bar. The second lies on the line where the bar was before
    // turning, 40 away from where it is now, so it would hit if the rotation were left out.
    EXPECT_TRUE(RenderElementHitTester::hitTest(upright, queryPoint(50, 40), queryScalar(1)));
    EXPECT_FALSE(RenderElementHitTester::hitTest(upright, queryPoint(90, 5), queryScalar(1)));
}

TEST(RenderElementRegionTester, TestsOnlyVisiblePrimitives) {
    // The two modes differ only in this argument: containment asks for the visible parts to lie
    // within the region, intersection for them to meet it.
    const auto contains = [](const RenderElement& element, Rect region, double tolerance = 0.5) {
        return RenderElementRegionTester::test(element, region, PathRegionMode::containment,
                                               queryScalar(tolerance));
    };
    const auto touches = [](const RenderElement& element, Rect region, double tolerance = 0.5) {
        return RenderElementRegionTester::test(element, region, PathRegionMode::intersection,
                                               queryScalar(tolerance));
    };
    // In the world the outline runs along 10 and 110, and its stroke reaches from 9 to 111.
    const RenderElement square =
        queryElement({querySquare(100, 1, std::nullopt, 2)}, queryRect(10, 10, 100, 100));
    EXPECT_TRUE(contains(square, queryRect(0, 0, 200, 200)));
    EXPECT_FALSE(contains(square, queryRect(9.5, 9.5, 200, 200))); // half the stroke reaches outside
    EXPECT_FALSE(contains(square, queryRect(50, 50, 200, 200)));
    // The region's corner at (50, 50) lies inside the square, but the region extends past 110 and
    // so crosses the right and bottom sides.
    EXPECT_TRUE(touches(square, queryRect(50, 50, 200, 200)));
    EXPECT_FALSE(touches(square, queryRect(40, 40, 20, 20))); // inside an unfilled outline
    // With a tolerance of 0 both modes answer no, even for regions that succeed above with 0.5. A
    // caller needs a positive tolerance to get a match.
    EXPECT_FALSE(contains(square, queryRect(0, 0, 200, 200), 0));
    EXPECT_FALSE(touches(square, queryRect(50, 50, 200, 200), 0));

    const RenderElement filled =
        queryElement({querySquare(100, std::nullopt, 1)}, queryRect(10, 10, 100, 100));
    // The same region missed the unfilled square. With a visible fill the inside counts, so no
    // side has to be crossed.
    EXPECT_TRUE(touches(filled, queryRect(40, 40, 20, 20)));

    // Invisible text is skipped, visible text counts by its box.
    const RenderElement faded =
        queryElement({querySquare(10, 1, std::nullopt), queryText(queryRect(0, 0, 400, 20), 0)});
    // The stroked square spans -1 to 11 and fits in the region from -5 to 15. The text, 400 wide,
    // would not, so this holds only if it is left out.
    EXPECT_TRUE(contains(faded, queryRect(-5, -5, 20, 20)));
    const RenderElement shown =
        queryElement({querySquare(10, 1, std::nullopt), queryText(queryRect(0, 0, 400, 20), 1)});
    EXPECT_FALSE(contains(shown, queryRect(-5, -5, 20, 20)));
    // The region lies far to the right of the short word but within its frame, and that is enough
    // to touch it.
    EXPECT_TRUE(touches(queryElement({queryText(queryRect(0, 0, 400, 20), 1)}), queryRect(300, 10, 5, 5)));

    // Placeholders do not take part in region tests: a region that surrounds one completely
    // neither contains nor touches it.
    const RenderElement placeholder = queryElement({queryPlaceholder(queryRect(0, 0, 40, 20))});
    EXPECT_FALSE(contains(placeholder, queryRect(-100, -100, 400, 400)));
    EXPECT_FALSE(touches(placeholder, queryRect(-100, -100, 400, 400)));
    // With stroke and fill both at alpha 0 nothing visible is left, and an element like that is
    // not contained, even though no visible part lies outside the region.
    const RenderElement invisible = queryElement({querySquare(10, 0, 0)});
    EXPECT_FALSE(contains(invisible, queryRect(-100, -100, 400, 400)));
}

} // namespace
} // namespace vantiro
