/*
 * Checks the angle shared by several elements, the baselines a selection remembers, and the frame
 * fitted round points at an angle. The first test compares angles alone, the second makes a basis
 * from elements and an identifier set and then asks it about re-turned versions of them, and the
 * third works on bare points. The helper shapes differ only in identifier and angle, so nothing
 * else can decide the first two tests.
 */
#include "DrawEditor/Selection/MultiSelectionFrameBasis.hpp"
#include "DrawGeometry/AffineTransform2D.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vantiro;
using namespace EditorTest;

namespace {
constexpr double basisPi = 3.141592653589793;

Element turnedShape(const std::string& identifier, double angle) {
    return rectangle(identifier, 0, 0, 10, 10, turned(angle));
}

// Unwraps the angle to plain radians for exact comparison; an empty result means no angle is
// shared, or no elements were given.
std::optional<double> sharedRadians(const std::vector<Element>& elements, double tolerance = 1e-9) {
    const std::optional<Angle> angle = MultiSelectionFrameBasis::sharedAngle(elements, tolerance);
    return angle ? std::optional<double>(angle->radians().value()) : std::nullopt;
}
} // namespace

TEST(MultiSelectionFrameBasisAngles, NormaliseIntoTheHalfOpenRangeAndShareWithinTolerance) {
    EXPECT_EQ(sharedRadians({turnedShape("a", 0.5), turnedShape("b", 0.5 + 2 * basisPi)}), 0.5);
    // Pi and -pi are one direction, and the range keeps pi and excludes -pi.
    EXPECT_EQ(sharedRadians({turnedShape("a", basisPi), turnedShape("b", -basisPi)}), basisPi);
    // Three full turns come off: 7 pi - 6 pi = pi.
    EXPECT_EQ(sharedRadians({turnedShape("a", 7 * basisPi)}), basisPi);
    // A gap of the default tolerance still counts as shared, and the result is the first element's
    // 0.2, not a mean; ten times that gap does not.
    EXPECT_EQ(sharedRadians({turnedShape("a", 0.2), turnedShape("b", 0.2 + 1e-9)}), 0.2);
    EXPECT_FALSE(sharedRadians({turnedShape("a", 0.2), turnedShape("b", 0.2 + 1e-8)}));
    EXPECT_FALSE(sharedRadians({}));
}

TEST(MultiSelectionFrameBasisBaselines, CoverLiveElementsAndFollowAGroupRotation) {
    const std::vector<Element> elements{turnedShape("a", 0.1), turnedShape("b", 1.0),
                                        rectangle("gone", 0, 0, 10, 10, deletedShape())};
    // A basis needs two live elements: "a" alone is one, and neither a deleted nor an unknown
    // identifier makes up the second.
    EXPECT_FALSE(MultiSelectionFrameBasis::make(elements, ids({"a"})));
    EXPECT_FALSE(MultiSelectionFrameBasis::make(elements, ids({"a", "gone"})));
    EXPECT_FALSE(MultiSelectionFrameBasis::make(elements, ids({"a", "missing"})));

    const auto basis = MultiSelectionFrameBasis::make(elements, ids({"a", "b"}));
    ASSERT_TRUE(basis);
    EXPECT_TRUE(basis->covers(ids({"b", "a"})));
    EXPECT_FALSE(basis->covers(ids({"a"})));
    EXPECT_EQ(basis->elementIDs(), ids({"a", "b"}));
    // Scene order must not matter to equality, nor to the hash, which has to agree with it.
    EXPECT_EQ(*basis, *MultiSelectionFrameBasis::make(std::vector<Element>{elements[1], elements[0]},
                                                      ids({"a", "b"})));
    EXPECT_EQ(std::hash<MultiSelectionFrameBasis>{}(*basis),
              std::hash<MultiSelectionFrameBasis>{}(*MultiSelectionFrameBasis::make(
                  std::vector<Element>{elements[1], elements[0]}, ids({"a", "b"}))));

    // Both elements turned by the same amount since the baselines: 0.4 - 0.1 and 1.3 - 1.0 are
    // each 0.3.
    const std::optional<Angle> turn =
        basis->commonRotation(std::vector<Element>{turnedShape("a", 0.4), turnedShape("b", 1.3)});
    ASSERT_TRUE(turn);
    EXPECT_NEAR(turn->radians().value(), 0.3, 1e-12);
    // Here "a" turned by 0.8 and "b" by 0.3. A missing element or a foreign one in place of "b"
    // gives no rotation either.
    EXPECT_FALSE(basis->commonRotation(std::vector<Element>{turnedShape("a", 0.9), turnedShape("b", 1.3)}));
    EXPECT_FALSE(basis->commonRotation(std::vector<Element>{turnedShape("a", 0.4)}));
    EXPECT_FALSE(basis->commonRotation(std::vector<Element>{turnedShape("a", 0.4), turnedShape("x", 1.3)}));
}

TEST(MultiSelectionFrameBasisFrame, EnclosesEveryPointAtTheAngle) {
    const std::vector<Point> points{point(0, 0), point(10, 0), point(10, 10), point(0, 10), point(30, 5)};
    const auto upright = MultiSelectionFrameBasis::orientedFrame(points, Angle::zero());
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->frame, *Rect::boundingPoints(points));

    // Two unit squares turned by 0.5 about their own centres, side by side along the turned x axis.
    const double angle = 0.5;
    std::vector<Point> turnedCorners;
    for (const double along : {0.0, 2.0}) {
        const Point centre = point(along * std::cos(angle), along * std::sin(angle));
        const AffineTransform2D turn = *AffineTransform2D::rotation(*Angle::make(angle), centre);
        for (const auto& [dx, dy] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}})
            turnedCorners.push_back(*turn.apply(point(centre.x.value() + dx, centre.y.value() + dy)));
    }
    const auto frame = MultiSelectionFrameBasis::orientedFrame(turnedCorners, *Angle::make(angle));
    ASSERT_TRUE(frame);
    // Along the turned axis the squares reach from -0.5 to 2.5, so the frame is 3 by 1 and centred
    // at distance 1 from the origin.
    EXPECT_NEAR(frame->frame.width().value(), 3.0, 1e-9);
    EXPECT_NEAR(frame->frame.height().value(), 1.0, 1e-9);
    const Point centre = *frame->frame.center();
    EXPECT_NEAR(centre.x.value(), std::cos(angle), 1e-9);
    EXPECT_NEAR(centre.y.value(), std::sin(angle), 1e-9);
    // The frame is stored upright, so the corners are turned back about its centre before the
    // containment check. The tiny growth absorbs rounding for corners lying on an edge.
    const AffineTransform2D unturn = *AffineTransform2D::rotation(*Angle::make(-angle), centre);
    const Rect grown = *frame->frame.expanded(Scalar::constant(1e-9));
    for (const Point& corner : turnedCorners)
        EXPECT_TRUE(grown.contains(*unturn.apply(corner)));
    EXPECT_FALSE(MultiSelectionFrameBasis::orientedFrame({}, Angle::zero()));
}
