/*
 * Checks GeometryPath as a plain list of commands: its bounds, mapping through a transform,
 * equality with matching hashes, and sampling into points. Results that cannot be represented come
 * back empty, while odd command orders, such as a line before any move, are accepted and given a
 * defined meaning. The sampling rules differ from flattening: all sub-paths run into one list, and
 * a leading line keeps its point.
 */
#include "DrawGeometry/GeometryPath.hpp"

#include "tests/DrawGeometry/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace vantiro {

using namespace GeometryTestSupport;

TEST(GeometryPath, ControlPointBoundsCoverEveryNamedPoint) {
    struct Case {
        const char* label;
        GeometryPath path;
        std::optional<Rect> bounds;
    };
    // The bounds take in control points as well as end points, so they can be larger than the
    // drawn curve. For the cubic, x runs from -5 to 8 and y from -2 to 4, giving 13 by 6. An empty
    // result has two causes: no command carries a point, or the extent overflows, as with a width
    // of 2e308.
    const Case cases[] = {
        {"empty", path({}), std::nullopt},
        {"only close", path({closePath()}), std::nullopt},
        {"line without move", path({lineTo(1, 1)}), r(1, 1, 0, 0)},
        {"curve controls count", path({moveTo(0, 0), quadTo(50, 100, 100, 0), closePath()}),
         r(0, 0, 100, 100)},
        {"cubic controls count", path({moveTo(0, 0), cubicTo(-5, 3, 8, -2, 4, 4)}), r(-5, -2, 13, 6)},
        {"too wide", path({moveTo(-1e308, 0), lineTo(1e308, 0)}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.path.controlPointBounds(), c.bounds);
    }
    EXPECT_TRUE(path({}).isEmpty());
    // Emptiness is about commands, not points: a lone close has no bounds, yet the path is not
    // empty.
    EXPECT_FALSE(path({closePath()}).isEmpty());
}

TEST(GeometryPath, ApplyingMapsEveryPointOrGivesNoPath) {
    const GeometryPath original =
        path({moveTo(0, 0), lineTo(1, 0), quadTo(1, 1, 0, 1), cubicTo(2, 2, 3, 3, 4, 4), closePath()});
    const auto shifted = original.applying(AffineTransform2D::translation(s(10), s(20)));
    ASSERT_TRUE(shifted);
    EXPECT_EQ(*shifted, path({moveTo(10, 20), lineTo(11, 20), quadTo(11, 21, 10, 21),
                              cubicTo(12, 22, 13, 23, 14, 24), closePath()}));

    // Only the last control point overflows; the whole path is refused, not cut short.
    const GeometryPath reaching = path({moveTo(0, 0), lineTo(1, 1), cubicTo(2, 2, 1e308, 0, 3, 3)});
    // The x of 1e308 doubles to 2e308, which no Point can hold.
    EXPECT_FALSE(reaching.applying(AffineTransform2D::scale(s(2), s(2))));
    EXPECT_TRUE(path({}).applying(AffineTransform2D::identity()));
}

TEST(GeometryPath, EqualityAndHashFollowCommands) {
    EXPECT_EQ(path({moveTo(0.0, 1)}), path({moveTo(-0.0, 1)}));
    // Since 0.0 equals -0.0, both must hash alike, or equal paths would land in different buckets
    // of a hashed container.
    EXPECT_EQ(std::hash<GeometryPath>{}(path({moveTo(0.0, 1)})),
              std::hash<GeometryPath>{}(path({moveTo(-0.0, 1)})));
    EXPECT_NE(path({moveTo(0, 1)}), path({lineTo(0, 1)}));
    // The points are the same here, so the kind of command must enter the hash too.
    EXPECT_NE(std::hash<PathCommand>{}(moveTo(0, 1)), std::hash<PathCommand>{}(lineTo(0, 1)));
    EXPECT_NE(path({moveTo(0, 1)}), path({moveTo(0, 1), closePath()}));
}

TEST(GeometryPath, SampledPointsRunThroughTheWholePath) {
    struct Case {
        const char* label;
        GeometryPath path;
        int segmentsPerCurve;
        std::vector<Point> points;
    };
    // At the halfway parameter the quadratic weighs its points 1/4, 1/2, 1/4: x = 25 + 25 = 50 and
    // y = 50. The cubic weighs them 1/8, 3/8, 3/8, 1/8: x = 3 + 1 = 4 and y = 3 + 3 = 6. A curve
    // without a current point emits nothing but sets one, so the second curve there starts at (10,
    // 0), which is not itself listed, and passes (12.5, 7.5). A close adds the start of its own
    // sub-path.
    const Case cases[] = {
        {"empty", path({}), 4, {}},
        {"lines and close",
         path({moveTo(0, 0), lineTo(4, 0), lineTo(4, 4), closePath()}),
         4,
         {p(0, 0), p(4, 0), p(4, 4), p(0, 0)}},
        {"close without a start", path({lineTo(1, 1), closePath()}), 4, {p(1, 1)}},
        {"quadratic halves",
         path({moveTo(0, 0), quadTo(50, 100, 100, 0)}),
         2,
         {p(0, 0), p(50, 50), p(100, 0)}},
        {"zero samples mean one", path({moveTo(0, 0), quadTo(50, 100, 100, 0)}), 0, {p(0, 0), p(100, 0)}},
        {"cubic halves", path({moveTo(0, 0), cubicTo(0, 8, 8, 8, 8, 0)}), 2, {p(0, 0), p(4, 6), p(8, 0)}},
        {"curve before a move only moves the current point",
         path({quadTo(5, 5, 10, 0), quadTo(10, 10, 20, 10)}),
         2,
         {p(12.5, 7.5), p(20, 10)}},
        {"sub-paths run together",
         path({moveTo(0, 0), lineTo(1, 0), moveTo(5, 5), lineTo(6, 5), closePath()}),
         1,
         {p(0, 0), p(1, 0), p(5, 5), p(6, 5), p(5, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.path.sampledPoints(c.segmentsPerCurve), c.points);
    }
}

} // namespace vantiro
