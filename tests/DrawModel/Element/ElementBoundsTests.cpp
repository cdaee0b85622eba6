#include "DrawModel/Element/Bounds/ElementBounds.hpp"

#include "tests/DrawModel/Element/ElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vantiro {

using namespace ElementTestValues;

namespace {

constexpr double quarterTurn = std::numbers::pi / 2;
// 15 x tan 25 degrees: the half-width of an arrow's head on a long segment.
constexpr double wing = 6.99461487232498;

Element shape(ElementKind kind, Rect frame, double angle, double strokeWidth = 2) {
    ElementCommon fields = common();
    fields.geometry = ElementGeometry{frame, Angle(scalar(angle))};
    fields.style = style(strokeWidth);
    return Element(std::move(fields), std::move(kind), JSONObject());
}

LinearElement linear(std::vector<Point> points, std::optional<Arrowhead> start,
                     std::optional<Arrowhead> end) {
    return *LinearElement::make(LinearElementType::arrow, std::move(points), std::move(start), std::move(end),
                                std::nullopt, std::nullopt, std::nullopt, JSONObject());
}

FreeDrawElement ink(std::vector<Point> points) {
    std::vector<InkSample> samples;
    for (Point point : points)
        samples.push_back(*InkSample::make(point, std::nullopt));
    const InkSegment segment = *InkSegment::make(InkSegmentKind::free, std::move(samples));
    return *FreeDrawElement::make(InkPath{{segment}}, true, FreeDrawStrokeOptions::defaults(), JSONObject());
}

std::optional<Rect> boundsOf(const Element& element) {
    const auto bounds = ElementBounds::bounds(element);
    EXPECT_TRUE(bounds.has_value());
    return bounds.value_or(std::nullopt);
}

void expectNear(const Rect& actual, double minX, double minY, double maxX, double maxY) {
    EXPECT_NEAR(actual.minX().value(), minX, 1e-9);
    EXPECT_NEAR(actual.minY().value(), minY, 1e-9);
    EXPECT_NEAR(actual.maxX().value(), maxX, 1e-9);
    EXPECT_NEAR(actual.maxY().value(), maxY, 1e-9);
}

} // namespace

TEST(ElementBounds, FramedShapesAreBoundedByTheirFrame) {
    // A frame whose stored far corner carries rounding, so that "unchanged" means all six numbers.
    const Rect frame = rect(0.1, 0.2, 0.3, 0.4);
    const ElementKind kinds[] = {ElementKind::rectangle(), ElementKind::ellipse(), ElementKind::diamond(),
                                 ElementKind::text(text("label", "label"))};
    for (const ElementKind& kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind.which()));
        EXPECT_EQ(boundsOf(shape(kind, frame, 0.0)), frame);
        EXPECT_EQ(boundsOf(shape(kind, frame, -0.0)), frame);

        // A quarter turn stands the 100 x 50 frame on end about the same centre.
        const std::optional<Rect> turned = boundsOf(shape(kind, rect(0, 0, 100, 50), quarterTurn));
        ASSERT_TRUE(turned);
        expectNear(*turned, 25, -25, 75, 75);

        // At 45 degrees the rotated frame, not the tighter curve of the ellipse or the diamond's vertices.
        const double reach = 150 * std::sqrt(0.5) / 2;
        const std::optional<Rect> tilted = boundsOf(shape(kind, rect(0, 0, 100, 50), quarterTurn / 2));
        ASSERT_TRUE(tilted);
        expectNear(*tilted, 50 - reach, 25 - reach, 50 + reach, 25 + reach);
    }
}

TEST(ElementBounds, TriangleIsBoundedByItsVertices) {
    const auto vertices = ElementBounds::triangleVertices(scalar(100), scalar(50));
    ASSERT_TRUE(vertices);
    EXPECT_EQ(*vertices, (std::array<Point, 3>{point(50, 0), point(100, 50), point(0, 50)}));
    EXPECT_EQ(ElementBounds::makeTriangleVertices(scalar(100), scalar(50)), vertices);

    const std::optional<Rect> upright = boundsOf(shape(ElementKind::triangle(), rect(10, 20, 100, 50), 0.0));
    ASSERT_TRUE(upright);
    expectNear(*upright, 10, 20, 110, 70);

    // Turned by 45 degrees the apex and the bottom-left corner set the box, which is smaller than the
    // turned frame's.
    const double s = std::sqrt(0.5);
    const std::optional<Rect> tilted =
        boundsOf(shape(ElementKind::triangle(), rect(0, 0, 100, 50), quarterTurn / 2));
    ASSERT_TRUE(tilted);
    expectNear(*tilted, 50 - 75 * s, 25 - 25 * s, 50 + 25 * s, 25 + 75 * s);
}

TEST(ElementBounds, LinesGrowByTheirArrowheads) {
    const Arrowhead arrow(Arrowhead::Kind::arrow);
    const Arrowhead bar(Arrowhead::Kind::bar);
    struct Case {
        const char* label;
        Rect frame;
        double angle;
        double strokeWidth;
        LinearElement payload;
        double minX, minY, maxX, maxY;
    };
    const Case cases[] = {
        {.label = "no arrowheads: the points",
         .frame = rect(10, 20, 100, 40),
         .angle = 0.0,
         .strokeWidth = 2,
         .payload = linear({point(0, 0), point(100, 40)}, std::nullopt, std::nullopt),
         .minX = 10,
         .minY = 20,
         .maxX = 110,
         .maxY = 60},
        {.label = "end arrow grows in y only",
         .frame = rect(0, 0, 100, 0),
         .angle = 0.0,
         .strokeWidth = 2,
         .payload = linear({point(0, 0), point(100, 0)}, std::nullopt, arrow),
         .minX = 0,
         .minY = -wing,
         .maxX = 100,
         .maxY = wing},
        {.label = "start bar grows across the first point",
         .frame = rect(0, 0, 100, 0),
         .angle = 0.0,
         .strokeWidth = 2,
         .payload = linear({point(0, 0), point(100, 0)}, bar, std::nullopt),
         .minX = 0,
         .minY = -7.5,
         .maxX = 100,
         .maxY = 7.5},
        {.label = "coincident points: no arrowhead at all",
         .frame = rect(5, 5, 0, 0),
         .angle = 0.0,
         .strokeWidth = 2,
         .payload = linear({point(0, 0), point(0, 0), point(0, 0)}, arrow, bar),
         .minX = 5,
         .minY = 5,
         .maxX = 5,
         .maxY = 5},
        // The arrowhead's local box turns with the element about the frame centre (50, 0).
        {.label = "quarter turn turns the head's box",
         .frame = rect(0, 0, 100, 0),
         .angle = quarterTurn,
         .strokeWidth = 2,
         .payload = linear({point(0, 0), point(100, 0)}, std::nullopt, arrow),
         .minX = 50 - wing,
         .minY = -50,
         .maxX = 50 + wing,
         .maxY = 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Rect> bounds =
            boundsOf(shape(ElementKind::linear(c.payload), c.frame, c.angle, c.strokeWidth));
        ASSERT_TRUE(bounds);
        expectNear(*bounds, c.minX, c.minY, c.maxX, c.maxY);
    }
}

TEST(ElementBounds, InkAndUnsupportedElements) {
    // A single sample is a zero-size box at its scene position.
    const std::optional<Rect> dot =
        boundsOf(shape(ElementKind::freeDraw(ink({point(0, 0)})), rect(7, 9, 0, 0), 1.0));
    EXPECT_EQ(dot, rect(7, 9, 0, 0));

    const std::optional<Rect> stroke =
        boundsOf(shape(ElementKind::freeDraw(ink({point(0, 0), point(40, 10), point(20, 30)})),
                       rect(100, 200, 40, 30), 0.0));
    EXPECT_EQ(stroke, rect(100, 200, 40, 30));

    // The stored best-effort frame stands as read, the angle notwithstanding; without one there are none.
    const Rect stored = rect(-3, 4, 12, 8);
    const Element known = shape(ElementKind::unsupported(UnsupportedElement{"frame", JSONObject(), stored}),
                                rect(0, 0, 50, 50), 1.2);
    EXPECT_EQ(boundsOf(known), stored);
    const Element unknown =
        shape(ElementKind::unsupported(UnsupportedElement{"frame", JSONObject(), std::nullopt}),
              rect(0, 0, 50, 50), 0.0);
    const auto none = ElementBounds::bounds(unknown);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, std::nullopt);
}

TEST(ElementBounds, DerivedGeometryThatLeavesTheFiniteRangeFails) {
    const double huge = std::numeric_limits<double>::max() / 2;
    const auto failed = [](const auto& result) {
        return !result.has_value() && result.error() == ElementBoundsError::invalidDerivedGeometry;
    };
    EXPECT_TRUE(failed(ElementBounds::transformedBounds({}, rect(0, 0, 1, 1), Angle::zero())));
    // The point is finite, but not once it is moved by the frame's origin.
    const Point far = point(huge * 1.5, 0);
    EXPECT_TRUE(failed(ElementBounds::transformedBounds({&far, 1}, rect(huge, 0, 1, 1), Angle::zero())));
    // A rotated shape whose corners leave the plane.
    EXPECT_TRUE(failed(ElementBounds::bounds(
        shape(ElementKind::rectangle(), rect(-huge, -huge, huge * 1.9, huge * 1.9), quarterTurn / 2))));
    // An arrowhead of a line whose own points are fine, but whose head reaches past the largest number.
    const double top = std::numeric_limits<double>::max() * 0.999;
    const LinearElement edge =
        linear({point(0, 0), point(4e307, 0)}, std::nullopt, Arrowhead(Arrowhead::Kind::bar));
    EXPECT_TRUE(
        failed(ElementBounds::bounds(shape(ElementKind::linear(edge), rect(0, top, 4e307, 0), 0.0, 1e307))));
}

} // namespace vantiro
