/*
 * Covers the finite-number wrapper and its tolerance comparison. Construction and arithmetic give
 * an empty optional where the plain double result would be infinite or not a number, so a Scalar
 * in hand holds a finite value. The remaining tests fix ordering, the treatment of the two zeros,
 * and approximate equality under an absolute and a relative bound.
 */
#include "DrawGeometry/GeometryTolerance.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace vantiro {

using namespace GeometryTestSupport;

namespace {
// The absolute bound comes first and the relative one second; swapping them would still compile.
GeometryTolerance tolerance(double absolute, double relative) {
    return {s(absolute), s(relative)};
}
} // namespace

TEST(Scalar, MakeAcceptsOnlyFiniteNumbers) {
    struct Case {
        const char* label;
        double in;
        bool made;
    };
    const Case cases[] = {
        {"ordinary", 1.5, true},
        {"largest", std::numeric_limits<double>::max(), true},
        {"subnormal", std::numeric_limits<double>::denorm_min(), true},
        {"negative zero", -0.0, true},
        {"infinity", infinity, false},
        {"negative infinity", -infinity, false},
        {"nan", notANumber, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Scalar::make(c.in).has_value(), c.made);
    }
}

TEST(Scalar, ArithmeticGivesNoValueInsteadOfNonFinite) {
    struct Case {
        const char* label;
        std::optional<Scalar> result;
        std::optional<double> expected;
    };
    // The overflowing rows use finite operands: 1e200 times 1e200 would be 1e400, and 1e308
    // divided by 1e-308 would be 1e316. Both zeros are refused as divisors.
    const Case cases[] = {
        {"product", s(3).multiplied(s(4)), 12.0},
        {"overflowing product", s(1e200).multiplied(s(1e200)), std::nullopt},
        {"quotient", s(1).divided(s(4)), 0.25},
        {"division by zero", s(1).divided(s(0)), std::nullopt},
        {"division by negative zero", s(1).divided(s(-0.0)), std::nullopt},
        {"zero by zero", s(0).divided(s(0)), std::nullopt},
        {"overflowing quotient", s(1e308).divided(s(1e-308)), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Stops the whole test when presence differs, since reading either value below would then
        // be invalid.
        ASSERT_EQ(c.result.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(c.result->value(), *c.expected);
        }
    }
}

TEST(Scalar, OrdersByValueAndTreatsZerosAsEqual) {
    EXPECT_LT(s(-1), s(2));
    EXPECT_GE(s(2), s(2));
    EXPECT_EQ(s(0.0), s(-0.0));
    EXPECT_EQ(std::hash<Scalar>{}(s(0.0)), std::hash<Scalar>{}(s(-0.0)));
    EXPECT_EQ(Scalar::zero().value(), 0.0);
    // Being constexpr, this also makes the build fail if constant can no longer be evaluated at
    // compile time.
    constexpr Scalar half = Scalar::constant(0.5);
    EXPECT_EQ(half.value(), 0.5);
}

TEST(Scalar, ApproximateEquality) {
    struct Case {
        const char* label;
        double a, b;
        GeometryTolerance tolerance;
        bool equal;
    };
    // Meeting either bound is enough. For 100 and 99 a relative bound of 0.01 allows 1 when taken
    // from the larger number; taken from 99 it would allow 0.99 and refuse. Identical values are
    // equal even under negative bounds.
    const Case cases[] = {
        {"relative bound admits", 100, 100.5, tolerance(0, 0.01), true},
        {"absolute bound admits", 100, 100.5, tolerance(1, 0), true},
        {"both bounds too small", 100, 100.5, tolerance(0.1, 0.001), false},
        {"absolute bound is inclusive", 1, 1.5, tolerance(0.5, 0), true},
        {"relative bound is inclusive", 100, 99, tolerance(0, 0.01), true},
        {"identical under negative bounds", 7, 7, tolerance(-1, -1), true},
        {"negative bounds admit no difference", 7, 7.0000001, tolerance(-1, -1), false},
        {"far apart extremes", 1e308, -1e308, tolerance(1, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both orders are tried because the result must not depend on which value is the receiver.
        EXPECT_EQ(s(c.a).isApproximatelyEqual(s(c.b), c.tolerance), c.equal);
        EXPECT_EQ(s(c.b).isApproximatelyEqual(s(c.a), c.tolerance), c.equal);
    }
}

} // namespace vantiro
