/*
 * Checks the value types for points, vectors and sizes, above all that no infinite or undefined
 * number ever gets into one. The make functions refuse bad components, and arithmetic that could
 * overflow returns an optional which is empty when the result does not fit. The tables pair each
 * call with its expected optional, and the two helpers compare presence before value. Limits are
 * probed with finite inputs whose sums or products pass about 1.8e308.
 */
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Size.hpp"
#include "DrawGeometry/Vector.hpp"
#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace vantiro {

using namespace GeometryTestSupport;

namespace {
// The ASSERT returns from the helper on a mismatch in presence, so both dereferences are sound;
// the caller's loop goes on with the next case.
void expectVector(const std::optional<Vector>& actual, std::optional<Vector> expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_EQ(*actual, *expected);
    }
}

void expectScalar(const std::optional<Scalar>& actual, std::optional<double> expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_EQ(actual->value(), *expected);
    }
}
} // namespace

TEST(PointAndVector, ConstructionRejectsNonFiniteComponents) {
    EXPECT_FALSE(Point::make(infinity, 0));
    EXPECT_FALSE(Point::make(0, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(Vector::make(-infinity, 0));
    EXPECT_EQ(Point{}, Point::zero());
    EXPECT_EQ(Vector{}, Vector::zero());
    EXPECT_EQ(p(0.0, 1), p(-0.0, 1));
    // Equal points must hash equally, and 0.0 and -0.0 compare equal despite their different bits.
    EXPECT_EQ(std::hash<Point>{}(p(0.0, 1)), std::hash<Point>{}(p(-0.0, 1)));
    EXPECT_EQ(std::hash<Vector>{}(v(2, -0.0)), std::hash<Vector>{}(v(2, 0.0)));
}

TEST(PointAndVector, OperationsGiveNoValueOnOverflow) {
    struct Case {
        const char* label;
        // Evaluated while the table is built, so all operations have already run before the loop
        // compares anything.
        std::optional<Vector> actual;
        std::optional<Vector> expected;
    };
    // vectorTo gives the argument minus the receiver, (4 - 1, 6 - 2) = (3, 4), and vectorFrom the
    // reverse. One overflowing component is enough to refuse the whole vector. Normalising
    // (1.5e308, 1.5e308) fails although its direction is clear, because its length of about
    // 2.1e308 does not fit.
    const Case cases[] = {
        {"vector to", p(1, 2).vectorTo(p(4, 6)), v(3, 4)},
        {"vector from", p(1, 2).vectorFrom(p(4, 6)), v(-3, -4)},
        {"vector to overflows", p(-1e308, 0).vectorTo(p(1e308, 0)), std::nullopt},
        {"adding", v(1, 2).adding(v(3, 4)), v(4, 6)},
        {"adding overflows", v(0, 1e308).adding(v(0, 1e308)), std::nullopt},
        {"scaled", v(1, -2).scaled(s(3)), v(3, -6)},
        {"scaled overflows", v(1, 1e300).scaled(s(1e10)), std::nullopt},
        {"normalized", v(3, 4).normalized(), v(0.6, 0.8)},
        {"normalized zero", v(0, 0).normalized(), std::nullopt},
        {"normalized beyond hypot", v(1.5e308, 1.5e308).normalized(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectVector(c.actual, c.expected);
    }
    ASSERT_TRUE(p(1, 2).offset(v(3, 4)));
    EXPECT_EQ(*p(1, 2).offset(v(3, 4)), p(4, 6));
    // The y of 6 would be fine, but x reaches 2e308, and a point is never given in part.
    EXPECT_FALSE(p(1e308, 2).offset(v(1e308, 4)));
}

TEST(Vector, ScalarProductsAndLength) {
    struct Case {
        const char* label;
        std::optional<Scalar> actual;
        std::optional<double> expected;
    };
    // Overflow can strike in a single product, 1e200 squared, or later: two products of about
    // 1e308 each fit, but their sum of 2e308 does not. The length of (1e308, 1e308) is about
    // 1.41e308 and must be found, even though squaring the components would overflow on the way.
    const Case cases[] = {
        {"dot", v(1, 2).dot(v(3, 4)), 11.0},
        {"dot first product overflows", v(1e200, 0).dot(v(1e200, 0)), std::nullopt},
        {"dot sum overflows", v(1e154, 1e154).dot(v(1e154, 1e154)), std::nullopt},
        {"cross", v(1, 0).cross(v(0, 1)), 1.0},
        {"cross difference overflows", v(1e154, -1e154).cross(v(1e154, 1e154)), std::nullopt},
        {"length", v(3, 4).length(), 5.0},
        {"length near the limit", v(1e308, 1e308).length(), std::hypot(1e308, 1e308)},
        {"length overflows", v(1.5e308, 1.5e308).length(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectScalar(c.actual, c.expected);
    }
}

TEST(Size, NeverNegative) {
    struct Case {
        const char* label;
        std::optional<Size> size;
        bool made;
    };
    // Negative zero passes, since it is not less than zero. The overload taking Scalars knows its
    // inputs are finite but still has to check their sign.
    const Case cases[] = {
        {"zero", Size::make(0.0, 0.0), true},
        {"negative zero", Size::make(-0.0, -0.0), true},
        {"negative width", Size::make(-0.5, 1.0), false},
        {"negative height", Size::make(1.0, -0.5), false},
        {"infinite width", Size::make(infinity, 1.0), false},
        {"scalars", Size::make(s(2), s(3)), true},
        {"negative scalar", Size::make(s(2), s(-3)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.size.has_value(), c.made);
    }
    EXPECT_EQ(*Size::make(0.0, 0.0), Size::zero());
    EXPECT_EQ(Size::make(2.0, 3.0)->width().value(), 2.0);
    EXPECT_EQ(Size::make(2.0, 3.0)->height().value(), 3.0);
}

} // namespace vantiro
