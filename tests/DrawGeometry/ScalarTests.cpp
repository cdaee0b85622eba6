#include "DrawGeometry/Scalar.hpp"

#include <gtest/gtest.h>

#include <limits>

TEST(Scalar, MakeRejectsNonFinite) {
    EXPECT_TRUE(Scalar::make(1.5).has_value());
    EXPECT_FALSE(Scalar::make(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(Scalar::make(std::numeric_limits<double>::quiet_NaN()).has_value());
}

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Rect.hpp"

TEST(PlaneValues, BuildAndCompile) {
    const auto rect = Rect::make(10, 10, -4, 6);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->minX().value(), 6);
    EXPECT_EQ(rect->maxX().value(), 10);
    EXPECT_TRUE(Angle::make(1.0));
}
