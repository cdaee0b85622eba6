/*
 * Tests affine maps on their own, then the element transform that turns a frame about its centre
 * and places it in the world. Coefficients are compared exactly where they are given directly, and
 * within 1e-12 where trigonometry or division brings rounding. Every operation that could leave
 * the finite range returns an optional, and the tests check both the mapped values and the cases
 * that must be absent. Maps are also checked against their inverses, by round trip or by mapping
 * the same pair both ways.
 */
#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace vantiro {

using namespace GeometryTestSupport;

namespace {
// Dereferences the result at once, so it must be given finite coefficients only.
AffineTransform2D t(double m11, double m12, double m21, double m22, double tx, double ty) {
    return *AffineTransform2D::make(m11, m12, m21, m22, tx, ty);
}

const GeometryTolerance rounding{s(1e-12), s(1e-12)};

// Needed because pi as a double is not exact, so a quarter turn leaves tiny remainders where zero
// is expected. A missing point ends this helper but not the caller's loop.
void expectNear(const std::optional<Point>& actual, Point expected) {
    ASSERT_TRUE(actual);
    EXPECT_NEAR(actual->x.value(), expected.x.value(), 1e-12);
    EXPECT_NEAR(actual->y.value(), expected.y.value(), 1e-12);
}
} // namespace

TEST(AffineTransform2D, ConstructionChecksEveryCoefficient) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(AffineTransform2D::make(1, 0, 0, 1, infinity, 0));
    EXPECT_FALSE(AffineTransform2D::validating({1, 0, std::numeric_limits<double>::quiet_NaN(), 1, 0, 0}));
    ASSERT_TRUE(AffineTransform2D::validating({2, 0, 0, 3, 4, 5}));
    EXPECT_EQ(*AffineTransform2D::validating({2, 0, 0, 3, 4, 5}), t(2, 0, 0, 3, 4, 5));
    // A default-constructed transform is the identity, not all zeros.
    EXPECT_EQ(AffineTransform2D{}, t(1, 0, 0, 1, 0, 0));
    EXPECT_EQ(AffineTransform2D::identity(), AffineTransform2D{});
    EXPECT_EQ(AffineTransform2D::translation(s(5), s(6)), t(1, 0, 0, 1, 5, 6));
    EXPECT_EQ(AffineTransform2D::scale(s(2), s(3)), t(2, 0, 0, 3, 0, 0));
    EXPECT_EQ(t(0.0, 1, 1, 1, 0, 0), t(-0.0, 1, 1, 1, 0, 0));
    EXPECT_EQ(std::hash<AffineTransform2D>{}(t(0.0, 1, 1, 1, 0, 0)),
              std::hash<AffineTransform2D>{}(t(-0.0, 1, 1, 1, 0, 0)));
}

TEST(AffineTransform2D, MappingAndConcatenationOrder) {
    const AffineTransform2D shift = AffineTransform2D::translation(s(5), s(0));
    const AffineTransform2D twice = AffineTransform2D::scale(s(2), s(2));
    struct Case {
        const char* label;
        std::optional<AffineTransform2D> transform;
        Point in;
        Point out;
    };
    // The receiver is applied first and the argument second. Shift then scale takes (1, 1) to (6,
    // 1) and then (12, 2); the other order gives (2, 2) and then (7, 2). In the general row x is 1
    // + 3 + 5 = 9 and y is 2 + 4 + 6 = 12, which shows m21 feeding x and m12 feeding y.
    const Case cases[] = {
        {"shift then scale", shift.concatenating(twice), p(1, 1), p(12, 2)},
        {"scale then shift", twice.concatenating(shift), p(1, 1), p(7, 2)},
        {"quarter turn", AffineTransform2D::rotation(a(pi / 2)), p(1, 0), p(0, 1)},
        {"half turn about a centre", AffineTransform2D::rotation(a(pi), p(5, 5)), p(0, 0), p(10, 10)},
        {"general coefficients", t(1, 2, 3, 4, 5, 6), p(1, 1), p(9, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(c.transform);
        expectNear(c.transform->apply(c.in), c.out);
    }
    // Uses maps with no symmetry, so a swapped order or transposed coefficients would show. Both
    // routes take (3, -2) through (2, 4) to (3, 12).
    const auto composed = t(1, 2, 3, 4, 5, 6).concatenating(t(-1, 0.5, 2, 1, -3, 7));
    ASSERT_TRUE(composed);
    const auto stepwise = t(-1, 0.5, 2, 1, -3, 7).apply(*t(1, 2, 3, 4, 5, 6).apply(p(3, -2)));
    expectNear(composed->apply(p(3, -2)), *stepwise);
}

TEST(AffineTransform2D, NonFiniteResultsAreAbsent) {
    const AffineTransform2D huge = AffineTransform2D::scale(s(1e200), s(1e200));
    EXPECT_FALSE(huge.concatenating(huge));
    EXPECT_FALSE(AffineTransform2D::translation(s(1e308), s(0))
                     .concatenating(AffineTransform2D::translation(s(1e308), s(0))));
    EXPECT_FALSE(huge.apply(p(1e200, 0)));
    EXPECT_FALSE(AffineTransform2D::translation(s(1e308), s(0)).apply(p(1e308, 0)));
    EXPECT_FALSE(huge.applyLinear(*Vector::make(0, 1e200)));
    // Vectors are directions: the translation by 9 must leave (1, 2) unchanged.
    const auto linear = AffineTransform2D::translation(s(9), s(9)).applyLinear(*Vector::make(1, 2));
    ASSERT_TRUE(linear);
    EXPECT_EQ(*linear, *Vector::make(1, 2));
}

TEST(AffineTransform2D, Inversion) {
    const GeometryTolerance exact{s(0), s(0)};
    const GeometryTolerance relativeOne{s(0), s(1)};
    struct Case {
        const char* label;
        AffineTransform2D transform;
        GeometryTolerance tolerance;
        std::optional<AffineTransform2D> inverse;
    };
    // The absolute bound is compared with the determinant: a scale of 0.001 has 1e-6, below 1e-5,
    // and counts as singular. The shifted scale inverts to factors 0.5 and 0.25 with offsets -6 /
    // 2 = -3 and -8 / 4 = -2.
    const Case cases[] = {
        {"singular scale", AffineTransform2D::scale(s(0), s(1)), exact, std::nullopt},
        {"rotation reverses", *AffineTransform2D::rotation(a(0.7)), exact,
         *AffineTransform2D::rotation(a(-0.7))},
        {"relative bound of one", AffineTransform2D::scale(s(2), s(2)), relativeOne, std::nullopt},
        {"under the absolute bound",
         AffineTransform2D::scale(s(0.001), s(0.001)),
         {s(1e-5), s(0)},
         std::nullopt},
        {"determinant overflows", AffineTransform2D::scale(s(1e200), s(1e200)), exact, std::nullopt},
        {"quotient overflows", AffineTransform2D::scale(s(1e-200), s(1e-200)), exact, std::nullopt},
        {"shifted scale", t(2, 0, 0, 4, 6, 8), exact, t(0.5, 0, 0, 0.25, -3, -2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto inverse = c.transform.inverted(c.tolerance);
        ASSERT_EQ(inverse.has_value(), c.inverse.has_value());
        if (c.inverse) {
            EXPECT_TRUE(inverse->isApproximatelyEqual(*c.inverse, rounding));
            // Going forward and then back must give the identity, which tests the inverse
            // independently of the expected value in the table.
            const auto roundTrip = c.transform.concatenating(*inverse);
            ASSERT_TRUE(roundTrip);
            EXPECT_TRUE(roundTrip->isApproximatelyEqual(AffineTransform2D::identity(), rounding));
        }
    }
}

TEST(ElementTransform, RotatesAboutTheFrameCentre) {
    const Rect frame = *Rect::make(10, 20, 100, 50);
    struct Case {
        const char* label;
        double angle;
        Point local;
        Point world;
    };
    // The frame's centre is (60, 45). For the quarter turn, the local origin lies at (-50, -25)
    // from it; turning gives (25, -50), and adding the centre gives (85, -5).
    const Case cases[] = {
        {"half turn maps the origin to the far corner", pi, p(0, 0), p(110, 70)},
        {"half turn maps the far corner to the origin", pi, p(100, 50), p(10, 20)},
        {"no turn is a translation", 0, p(0, 0), p(10, 20)},
        {"no turn maps the size to the far corner", 0, p(100, 50), p(110, 70)},
        {"centre stays", 1.1, p(50, 25), p(60, 45)},
        {"quarter turn", pi / 2, p(0, 0), p(85, -5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto transform = ElementTransform::make(frame, a(c.angle));
        ASSERT_TRUE(transform);
        expectNear(transform->toWorld(c.local), c.world);
        // The same pair read backwards, so toLocal must undo toWorld.
        expectNear(transform->toLocal(c.world), c.local);
    }
}

TEST(ElementTransform, AbsentWhenAnyStepOverflows) {
    // A quarter turn swings the tall frame's height across x, past the largest double.
    const Rect tall = *Rect::make(1.5e308, 0, 1e307, 1e308);
    // Without a turn the right edge is 1.51e308, still within range, so the frame itself is valid.
    EXPECT_TRUE(ElementTransform::make(tall, a(0)));
    EXPECT_FALSE(ElementTransform::make(tall, a(pi / 2)));
    // Here the transform can be made, and it is mapping the point that overflows, at 1e308 +
    // 1e308.
    EXPECT_FALSE(ElementTransform::make(*Rect::make(1e308, 0, 1, 1), a(0))->toWorld(p(1e308, 0)));
}

} // namespace vantiro
