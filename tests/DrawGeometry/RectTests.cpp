/*
 * Exercises building, querying, combining and comparing rectangles, mostly through tables of
 * labelled cases. In the table tests the Rect calls run while the table is being filled, so the
 * loop afterwards only compares stored results with the expected numbers. A row that expects
 * std::nullopt means the operation must refuse to give a rectangle, either because a derived
 * number would not be finite or because no valid rectangle exists. Comparisons of numbers are
 * exact, so the inputs are chosen to give results without rounding.
 */
#include "DrawGeometry/Rect.hpp"
#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace vantiro {

using namespace GeometryTestSupport;

namespace {
struct Numbers {
    double x, y, width, height, maxX, maxY;
};

// Compares all six numbers with exact equality. The ASSERT leaves only this helper when presence
// differs, which keeps an empty optional from being dereferenced and lets the caller's loop go on
// to its next row.
void expectRect(const std::optional<Rect>& actual, std::optional<Numbers> expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!expected)
        return;
    EXPECT_EQ(actual->minX().value(), expected->x);
    EXPECT_EQ(actual->minY().value(), expected->y);
    EXPECT_EQ(actual->width().value(), expected->width);
    EXPECT_EQ(actual->height().value(), expected->height);
    EXPECT_EQ(actual->maxX().value(), expected->maxX);
    EXPECT_EQ(actual->maxY().value(), expected->maxY);
}
} // namespace

TEST(Rect, ConstructionStandardisesAndRejectsNonFinite) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<Point> none;
    const std::vector<Point> one{p(3, 4)};
    const std::vector<Point> several{p(5, -1), p(-2, 3), p(1, 7)};
    // Each coordinate is finite, but the width between them would be 2e308, above the largest
    // double of about 1.8e308.
    const std::vector<Point> farApart{p(-1e308, 0), p(1e308, 0)};
    struct Case {
        const char* label;
        std::optional<Rect> actual;
        std::optional<Numbers> expected;
    };
    // A negative size moves the origin and flips the sign: x 10 with width -4 becomes x 6, width
    // 4, maxX 10. The centred overflow row has a finite left edge, 1.7e308 - 0.75e308, so it is
    // the right edge at 2.45e308 that rules it out.
    const Case cases[] = {
        {"plain", Rect::make(1, 2, 3, 4), Numbers{1, 2, 3, 4, 4, 6}},
        {"negative width", Rect::make(10, 10, -4, 6), Numbers{6, 10, 4, 6, 10, 16}},
        {"negative height", Rect::make(0, 5, 2, -5), Numbers{0, 0, 2, 5, 2, 5}},
        {"maximum overflows", Rect::make(1e308, 0, 1e308, 1), std::nullopt},
        {"origin shift overflows", Rect::make(-1e308, 0, -1e308, 1), std::nullopt},
        {"infinite input", Rect::make(0, 0, infinity, 1), std::nullopt},
        {"origin and size", Rect::make(p(1, 2), *Size::make(3.0, 4.0)), Numbers{1, 2, 3, 4, 4, 6}},
        {"origin and size overflow", Rect::make(p(1e308, 0), *Size::make(1e308, 1.0)), std::nullopt},
        {"centred", Rect::centered(p(5, 5), *Size::make(4.0, 2.0)), Numbers{3, 4, 4, 2, 7, 6}},
        {"centred overflow", Rect::centered(p(1.7e308, 0), *Size::make(1.5e308, 1.0)), std::nullopt},
        {"no points", Rect::boundingPoints(none), std::nullopt},
        {"one point", Rect::boundingPoints(one), Numbers{3, 4, 0, 0, 3, 4}},
        {"several points", Rect::boundingPoints(several), Numbers{-2, -1, 7, 8, 5, 7}},
        {"points too far apart", Rect::boundingPoints(farApart), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectRect(c.actual, c.expected);
    }
}

// Negative zero compares equal to zero, so only signbit can show that the sign was kept and the
// width was not flipped.
TEST(Rect, NegativeZeroWidthStaysAndIsEmpty) {
    const Rect rect = r(1, 1, -0.0, 5);
    EXPECT_TRUE(std::signbit(rect.width().value()));
    EXPECT_EQ(rect.minX().value(), 1);
    EXPECT_TRUE(rect.isEmpty());
    EXPECT_FALSE(r(0, 0, 1, 1).isEmpty());
}

TEST(Rect, ContainsEdgesAndCorners) {
    const Rect rect = r(0, 0, 10, 5);
    // Containment includes the boundary, so all corners count as inside. The indexes below fix the
    // corner order: 1 is maximum x with minimum y, and 3 is minimum x with maximum y.
    for (const Point& corner : rect.corners())
        EXPECT_TRUE(rect.contains(corner));
    EXPECT_EQ(rect.corners()[1], p(10, 0));
    EXPECT_EQ(rect.corners()[3], p(0, 5));
    EXPECT_TRUE(rect.contains(p(5, 5)));
    EXPECT_FALSE(rect.contains(p(10.000001, 2)));
    EXPECT_FALSE(rect.contains(p(-1, 2)));
    ASSERT_TRUE(rect.center());
    EXPECT_EQ(*rect.center(), p(5, 2.5));
}

TEST(Rect, DerivedRectanglesRecomputeTheirMaximum) {
    struct Case {
        const char* label;
        std::optional<Rect> actual;
        std::optional<Numbers> expected;
    };
    // A shared edge or corner has no area, so intersection gives nothing instead of an empty
    // rectangle. Expanding by 2 moves both sides: x goes from 0 to -2, the width from 10 to 14 and
    // maxX to 12. Zero is an accepted amount, a negative one is refused.
    const Case cases[] = {
        {"union", r(0, 0, 1, 1).unionWith(r(2, 3, 1, 1)), Numbers{0, 0, 3, 4, 3, 4}},
        {"union overflows", r(-1e308, 0, 1, 1).unionWith(r(1e308, 0, 1, 1)), std::nullopt},
        {"overlap", r(0, 0, 10, 10).intersection(r(5, 5, 10, 10)), Numbers{5, 5, 5, 5, 10, 10}},
        {"touching edge", r(0, 0, 10, 10).intersection(r(10, 0, 5, 5)), std::nullopt},
        {"touching corner", r(0, 0, 10, 10).intersection(r(10, 10, 5, 5)), std::nullopt},
        {"disjoint", r(0, 0, 1, 1).intersection(r(3, 3, 1, 1)), std::nullopt},
        {"expanded", r(0, 0, 10, 10).expanded(s(2)), Numbers{-2, -2, 14, 14, 12, 12}},
        {"expanded by zero", r(1, 2, 3, 4).expanded(s(0)), Numbers{1, 2, 3, 4, 4, 6}},
        {"expanded by negative", r(1, 2, 3, 4).expanded(s(-1)), std::nullopt},
        {"expansion overflows", r(0, 0, 1e308, 1).expanded(s(1e308)), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectRect(c.actual, c.expected);
    }
}

TEST(Rect, EqualityCoversEveryFieldWhileApproximateEqualityLooksAtOriginAndSize) {
    const Rect c = r(0.1, 0, 0.2, 1);
    // One representable step above 0.1, the smallest difference that exact equality has to notice.
    const Rect d = r(std::nextafter(0.1, 1.0), 0, 0.2, 1);
    EXPECT_EQ(c, *Rect::make(p(0.1, 0), *Size::make(0.2, 1.0)));
    EXPECT_NE(c, d);
    const GeometryTolerance exact{s(0), s(0)};
    const GeometryTolerance loose{s(1e-12), s(0)};
    EXPECT_FALSE(c.isApproximatelyEqual(d, exact));
    EXPECT_TRUE(c.isApproximatelyEqual(d, loose));
    EXPECT_TRUE(c.isApproximatelyEqual(c, exact));
    // Values that compare equal must hash equally, or lookups in unordered containers would miss
    // them. This matters for zeros, whose bit patterns differ by sign.
    EXPECT_EQ(r(0.0, 1, 2, 3), r(-0.0, 1, 2, 3));
    EXPECT_EQ(std::hash<Rect>{}(r(0.0, 1, 2, 3)), std::hash<Rect>{}(r(-0.0, 1, 2, 3)));
}

} // namespace vantiro
