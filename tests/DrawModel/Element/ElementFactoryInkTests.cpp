/*
 * Checks how absolute ink is split into a frame and relative points, and how the path maps move
 * points by shifting, scaling, turning or a general transform. The maps run through one table
 * against the same two-segment path, and must keep its segments and pressures. A second group
 * drives coordinates past the range of a double and expects an error instead of a path.
 */
#include "DrawModel/Element/Factory/InkPathMaps.hpp"
#include "DrawModel/Element/Factory/NormalizedFreeDrawGeometry.hpp"
#include "Platform/Expected.hpp"
#include "tests/DrawModel/Element/ElementEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vantiro {

using namespace EditTest;

namespace {

// Two segments with pressures at both ends of the range, so a map that merges segments or touches
// pressures shows.
InkPath twoSegments() {
    return inkPath({{{point(10, 40), 1.0}, {point(20, 20), 0.0}}, {{point(-4, 8), 0.5}}});
}

// Flattens the points in sample order and so loses the segment borders, which is why the map test
// checks segment sizes separately.
std::vector<Point> pointsOf(const InkPath& path) {
    std::vector<Point> points;
    for (const InkSample& sample : path.allSamples())
        points.push_back(sample.point());
    return points;
}

} // namespace

TEST(FreeDrawNormalisation, SplitsAStrokeIntoItsBoundsAndRelativePoints) {
    const InkPath absolute =
        inkPath({{{point(10, 20), 0.3}, {point(30, 25), 1.0}, {point(20, 60), std::nullopt}}});
    const auto normalized = NormalizedFreeDrawGeometry::make(absolute, angle(2.5));
    ASSERT_TRUE(normalized.has_value());
    // The samples span x 10 to 30 and y 20 to 60. The angle is passed through and does not turn
    // the points. Samples with and without pressure may be mixed here; the rule about that belongs
    // to the edits.
    EXPECT_EQ(normalized->geometry, (ElementGeometry{rect(10, 20, 20, 40), angle(2.5)}));
    EXPECT_EQ(normalized->relativePath,
              inkPath({{{point(0, 0), 0.3}, {point(20, 5), 1.0}, {point(10, 40), std::nullopt}}}));

    // A single point is valid and gives a frame of zero size at that point.
    const auto dot =
        NormalizedFreeDrawGeometry::make(inkPath({{{point(7, -3), std::nullopt}}}), Angle::zero());
    ASSERT_TRUE(dot.has_value());
    EXPECT_EQ(dot->geometry.frame, rect(7, -3, 0, 0));
    EXPECT_EQ(dot->relativePath, inkPath({{{point(0, 0), std::nullopt}}}));

    // The bounds cover both segments. Their corner is (-4, 8), so (10, 40) becomes (14, 32) and
    // the lone point of the second segment becomes (0, 0).
    const auto split = NormalizedFreeDrawGeometry::make(twoSegments(), Angle::zero());
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->relativePath,
              inkPath({{{point(14, 32), 1.0}, {point(24, 12), 0.0}}, {{point(0, 0), 0.5}}}));

    EXPECT_EQ(NormalizedFreeDrawGeometry::make(InkPath{}, Angle::zero()).error(),
              ElementFactoryError::invalidDerivedGeometry);
    EXPECT_EQ(
        NormalizedFreeDrawGeometry::make(
            inkPath({{{point(-1e308, 0), std::nullopt}, {point(1e308, 0), std::nullopt}}}), Angle::zero())
            .error(),
        ElementFactoryError::invalidDerivedGeometry);
}

TEST(InkPathMaps, MoveEveryPointAndKeepSegmentsAndPressures) {
    // The turn takes an offset (x, y) to (-y, x). About (10, 40), the point (20, 20) has offset
    // (10, -20), which becomes (20, 10) and lands on (30, 50).
    const AffineTransform2D quarterTurn = *AffineTransform2D::rotation(angle(M_PI / 2));
    struct Case {
        const char* label;
        std::function<std::expected<InkPath, InkPathMapError>(const InkPath&)> map;
        std::vector<Point> expected;
    };
    const Case cases[] = {
        {"translated",
         [](const InkPath& p) -> std::expected<InkPath, InkPathMapError> {
             // The named return type gives this map the same error type as the others, so that one
             // function type fits the whole table.
             return VANTIRO_TRY(
                 InkPathMaps::translated(p, Vector{Scalar::constant(1), Scalar::constant(-2)}));
         },
         {point(11, 38), point(21, 18), point(-3, 6)}},
        {"mapped into a new frame",
         [](const InkPath& p) {
             // Scales first and then adds the new origin: (10, 40) becomes (20, 20) and then (120,
             // 120).
             return InkPathMaps::mapped(p, Scalar::constant(2), Scalar::constant(0.5), point(100, 100));
         },
         {point(120, 120), point(140, 110), point(92, 104)}},
        {"scaled uniformly",
         [](const InkPath& p) { return InkPathMaps::scaled(p, Scalar::constant(3)); },
         {point(30, 120), point(60, 60), point(-12, 24)}},
        {"scaled along unturned axes",
         [](const InkPath& p) {
             // Scales offsets from the fixed point (10, 10): (20, 20) has offset (10, 10), which
             // becomes (20, 30) and gives (30, 40).
             return InkPathMaps::scaled(p, Scalar::constant(2), Scalar::constant(3), Angle::zero(),
                                        point(10, 10));
         },
         {point(10, 100), point(30, 40), point(-18, 4)}},
        {"rotated about a centre",
         [&](const InkPath& p) { return InkPathMaps::rotated(p, quarterTurn, point(10, 40)); },
         {point(10, 40), point(30, 50), point(42, 26)}},
        {"transformed",
         [](const InkPath& p) {
             return InkPathMaps::applying(
                 p, AffineTransform2D::translation(Scalar::constant(-10), Scalar::constant(0)));
         },
         {point(0, 40), point(10, 20), point(-14, 8)}},
    };
    const GeometryTolerance tolerance{Scalar::constant(1e-9), Scalar::constant(0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const InkPath input = twoSegments();
        const std::expected<InkPath, InkPathMapError> result = c.map(input);
        ASSERT_TRUE(result.has_value());
        // Stops the test here on a wrong count, because the lines below index both segments.
        ASSERT_EQ(result->segments.size(), 2u);
        EXPECT_EQ(result->segments[0].samples().size(), 2u);
        EXPECT_EQ(result->segments[1].samples().size(), 1u);
        const std::vector<Point> points = pointsOf(*result);
        ASSERT_EQ(points.size(), c.expected.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(points[i].isApproximatelyEqual(c.expected[i], tolerance))
                << i << ": " << points[i].x.value() << ", " << points[i].y.value();
        EXPECT_EQ(result->segments[0].samples()[0].pressure(), Scalar::constant(1));
        EXPECT_EQ(result->segments[0].samples()[1].pressure(), Scalar::constant(0));
        EXPECT_EQ(result->segments[1].samples()[0].pressure(), Scalar::constant(0.5));
        // The map must return a new path and leave its input alone.
        EXPECT_EQ(input, twoSegments());
    }
}

// One point out of range is enough: in the first call (0, 0) moves to a finite place, but 1e308 +
// 1e308 overflows and no partial path comes back. This map reports the factory's error, the ones
// below that of the edits.
TEST(InkPathMaps, APointLeavingTheFiniteRangeFailsTheWholeMap) {
    const InkPath path = twoSegments();
    EXPECT_EQ(
        InkPathMaps::translated(inkPath({{{point(0, 0), std::nullopt}, {point(1e308, 0), std::nullopt}}}),
                                Vector{Scalar::constant(1e308), {}})
            .error(),
        ElementFactoryError::invalidDerivedGeometry);
    const InkPathMapError editFailure = ElementMutationError::invalidDerivedGeometry;
    // Only the x of the second sample overflows here: 10 * 1e307 still fits, 20 * 1e307 does not.
    EXPECT_EQ(InkPathMaps::mapped(path, Scalar::constant(1e307), Scalar::constant(1), point(0, 0)).error(),
              editFailure);
    EXPECT_EQ(InkPathMaps::scaled(path, Scalar::constant(1e307)).error(), editFailure);
    EXPECT_EQ(InkPathMaps::scaled(path, Scalar::constant(1), Scalar::constant(1e307), angle(0.3), point(0, 0))
                  .error(),
              editFailure);
    // The half turn puts points on the far side of the centre, near -3.4e308, although the offset
    // from the centre is itself finite.
    EXPECT_EQ(
        InkPathMaps::rotated(path, *AffineTransform2D::rotation(angle(M_PI)), point(-1.7e308, 0)).error(),
        editFailure);
    EXPECT_EQ(
        InkPathMaps::applying(path, AffineTransform2D::scale(Scalar::constant(1e307), Scalar::constant(1)))
            .error(),
        editFailure);
}

} // namespace vantiro
