/*
 * Checks how angles are folded, snapped, measured between vectors and combined, comparing exact
 * doubles wherever the result is predictable bit for bit. Each test walks a table or a few direct
 * calls; operations that can fail return an optional, and an empty one stands for a refused or
 * overflowing result. Inputs come from the builder a(), which needs a finite value, so overflow is
 * provoked inside the operation under test and not in its arguments.
 */
#include "DrawGeometry/Angle.hpp"
#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace vantiro {

using namespace GeometryTestSupport;

namespace {
// Compares presence first: the ASSERT leaves this helper when one side is empty and the other is
// not, so the dereference below is never reached without a value. The comparison is exact, so
// expected values must be written as the very double the code yields; 0.0 and -0.0 count as equal
// here.
void expectRadians(const std::optional<Angle>& actual, std::optional<double> expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_EQ(actual->radians().value(), *expected);
    }
}
} // namespace

TEST(Angle, NormalisationFoldsIntoHalfOpenRange) {
    struct Case {
        const char* label;
        double in;
        double out;
    };
    // The range is open at -pi and closed at pi, so -pi moves up a full turn while pi stays. For 3
    // pi / 2 the remainder 4.71 is above pi, and taking off 2 pi leaves about -1.57. The expected
    // values repeat these steps in floating point, since the exact comparison below would fail on
    // a rounded literal.
    const Case cases[] = {
        {"three halves pi", 3 * pi / 2, std::fmod(3 * pi / 2, 2 * pi) - 6.283185307179586},
        {"minus pi becomes pi", -pi, pi},
        {"pi stays", pi, pi},
        {"seven pi", 7 * pi, std::fmod(7 * pi, 6.283185307179586)},
        {"minus seven pi", -7 * pi, std::fmod(-7 * pi, 6.283185307179586) + 6.283185307179586},
        {"two pi", 2 * pi, 0.0},
        {"small negative stays", -0.5, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto normalized = a(c.in).normalized();
        ASSERT_TRUE(normalized);
        EXPECT_EQ(normalized->radians().value(), c.out);
        EXPECT_GT(normalized->radians().value(), -pi);
        EXPECT_LE(normalized->radians().value(), pi);
    }
    // The tabled values land where a reader expects them.
    EXPECT_NEAR(a(3 * pi / 2).normalized()->radians().value(), -pi / 2, 1e-15);
    EXPECT_NEAR(a(7 * pi).normalized()->radians().value(), pi, 1e-14);
    EXPECT_NEAR(a(-7 * pi).normalized()->radians().value(), pi, 1e-14);
    const double negativeZero = a(-0.0).normalized()->radians().value();
    EXPECT_EQ(negativeZero, 0.0);
    // A plain comparison cannot tell -0.0 from 0.0, so the sign bit is checked separately:
    // normalising must leave the sign of zero alone.
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(Angle, SnappingRoundsHalvesAwayFromZero) {
    const Scalar fifteenDegrees = s(0.2617993877991494);
    struct Case {
        const char* label;
        double radians;
        Scalar step;
        std::optional<double> out;
    };
    // Half of the 0.2618 step is about 0.1309, so 0.13 gives a quotient of 0.497 and drops to
    // zero, while 0.1309 just passes one half. With step 1, 2.5 goes to 3 and not to the even 2.
    // Dividing 1e300 by 1e-300 leaves the range of a double, so there is no result.
    const Case cases[] = {
        {"just under half a step", 0.13, fifteenDegrees, 0.0},
        {"just over half a step", 0.1309, fifteenDegrees, 0.2617993877991494},
        {"negative just over half a step", -0.1309, fifteenDegrees, -0.2617993877991494},
        {"positive half", 2.5, s(1), 3.0},
        {"negative half", -2.5, s(1), -3.0},
        {"zero step", 1.0, s(0), std::nullopt},
        {"negative step", 1.0, s(-1), std::nullopt},
        {"quotient overflows", 1e300, s(1e-300), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectRadians(a(c.radians).snapped(c.step), c.out);
    }
}

TEST(Angle, BetweenVectors) {
    struct Case {
        const char* label;
        Vector from, to;
        std::optional<double> out;
    };
    // The angle is signed, running from the first vector to the second, and a half turn comes out
    // as pi, not -pi. Products of 1e200 overflow and products of 1e-200 underflow to zero; in both
    // cases the direction is lost and no angle is given, although neither vector is zero.
    const Case cases[] = {
        {"quarter turn", v(1, 0), v(0, 1), pi / 2},
        {"back quarter turn", v(0, 1), v(1, 0), -pi / 2},
        {"half turn", v(1, 0), v(-1, 0), pi},
        {"same direction", v(2, 2), v(1, 1), 0.0},
        {"zero first", v(0, 0), v(1, 0), std::nullopt},
        {"zero second", v(1, 0), v(-0.0, 0), std::nullopt},
        {"cross overflows", v(1e200, 0), v(0, 1e200), std::nullopt},
        {"vanishing products", v(1e-200, 0), v(0, 1e-200), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectRadians(Angle::between(c.from, c.to), c.out);
    }
}

TEST(Angle, ArithmeticAndTrigonometry) {
    expectRadians(a(1).adding(a(2)), 3.0);
    expectRadians(a(1).subtracting(a(3)), -2.0);
    // Both inputs are finite, but 2e308 is beyond the largest double, about 1.8e308, so the sum is
    // refused instead of becoming infinite.
    expectRadians(a(1e308).adding(a(1e308)), std::nullopt);
    expectRadians(a(-1e308).subtracting(a(1e308)), std::nullopt);
    EXPECT_EQ(a(1.5).negated(), a(-1.5));
    EXPECT_EQ(Angle{}, Angle::zero());
    EXPECT_FALSE(Angle::make(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(a(0).cos()->value(), 1.0);
    EXPECT_EQ(a(0).sin()->value(), 0.0);
    const GeometryTolerance tolerance{s(1e-9), s(0)};
    EXPECT_TRUE(a(1).isApproximatelyEqual(a(1 + 1e-10), tolerance));
    EXPECT_FALSE(a(1).isApproximatelyEqual(a(1 + 1e-8), tolerance));
}

} // namespace vantiro
