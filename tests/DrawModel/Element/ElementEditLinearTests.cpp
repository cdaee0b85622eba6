/*
 * Checks the edits of lines and arrows: replacing their points, moving their two ends, and
 * changing bindings or arrowheads. Points go in as scene coordinates and are stored relative to a
 * frame that the edit derives again, so the tests compare frame and local points, or map the local
 * points back to the scene. Provider logs and shared storage tell a real change, which draws
 * random and then clock, from one that leaves the element as it was.
 */
#include "DrawGeometry/ElementTransform.hpp"
#include "DrawModel/Element/Edits/LinearEdits.hpp"
#include "tests/DrawModel/Element/ElementEditTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vantiro {

using namespace EditTest;

namespace {

const std::vector<std::string> versionDraws{"random", "clock"};
// Turning points by a multiple of M_PI goes through sines and cosines that are not exact, so
// rotated results are compared within 1e-9 instead of for equality.
const GeometryTolerance rounding{Scalar::constant(1e-9), Scalar::constant(0)};

// All fields but the id are fixed, so two bindings built from the same id compare equal and a test
// can check that one survived an edit.
ElementBinding bindingTo(const char* id) {
    return ElementBinding{elementID(id), std::nullopt, std::nullopt, point(0.5, 1), std::nullopt, {}};
}

// Maps the stored points to the scene through the element's frame and angle, the reverse of what
// the edits do. The element has to be a line or arrow, since the asLinear result is dereferenced
// unchecked.
std::vector<Point> worldPoints(const Element& element) {
    const ElementTransform transform =
        *ElementTransform::make(element.common().geometry.frame, element.common().geometry.angle);
    std::vector<Point> points;
    for (Point local : element.kind().asLinear()->points())
        points.push_back(*transform.toWorld(local));
    return points;
}

} // namespace

TEST(ElementEditLinearPoints, RederivesTheFrameFromScenePoints) {
    RecordingProviders recording;
    const Element line =
        linear(LinearElementType::line, rect(0, 0, 10, 10), {point(0, 0), point(10, 10)}, 0.4);
    const Point scenePoints[] = {point(10, 20), point(110, 70)};

    const auto drawn = ElementEdits::replacingLinearPoints(line, scenePoints, angle(0), recording.providers);
    ASSERT_TRUE(drawn.has_value());
    // The scene points span x 10 to 110 and y 20 to 70. Taking off the origin (10, 20) leaves the
    // local points (0, 0) and (100, 50). The given angle 0 replaces the line's 0.4.
    EXPECT_EQ(drawn->common().geometry, (ElementGeometry{rect(10, 20, 100, 50), angle(0)}));
    EXPECT_EQ(drawn->kind().asLinear()->points(), (std::vector<Point>{point(0, 0), point(100, 50)}));
    EXPECT_EQ(drawn->kind().asLinear()->extraProperties(), extras("linearExtra"));
    EXPECT_EQ(recording.calls(), versionDraws);

    // Without an angle the element keeps its own. The derived frame and points then equal the
    // stored ones, so the log still holds just the first edit's pair of calls.
    const auto again =
        ElementEdits::replacingLinearPoints(*drawn, scenePoints, std::nullopt, recording.providers);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->sharesStorage(*drawn));
    EXPECT_EQ(recording.calls(), versionDraws);

    // The same points, but the stored last committed point goes: that is a change.
    const Element committed =
        linear(LinearElementType::line, rect(10, 20, 100, 50), {point(0, 0), point(100, 50)}, 0, point(5, 5));
    const auto cleared =
        ElementEdits::replacingLinearPoints(committed, scenePoints, std::nullopt, recording.providers);
    ASSERT_TRUE(cleared.has_value());
    EXPECT_FALSE(cleared->kind().asLinear()->lastCommittedPoint().has_value());
    EXPECT_EQ(cleared->common().version, committed.common().version + 1);
}

// The two far points are finite by themselves, but the width between them would be 2e308, beyond
// the largest double of about 1.8e308, so no frame can be made. The wrong kinds are given two good
// points, so that only the kind can be at fault.
TEST(ElementEditLinearPoints, Failures) {
    struct Case {
        const char* label;
        Element element;
        std::vector<Point> points;
        ElementMutationError error;
    };
    const Element line = linear(LinearElementType::line, rect(0, 0, 10, 10), {point(0, 0), point(10, 10)});
    const Case cases[] = {
        {"one point", line, {point(1, 1)}, ElementMutationError::insufficientLinearPoints},
        {"points further apart than the largest number",
         line,
         {point(-1e308, 0), point(1e308, 0)},
         ElementMutationError::invalidDerivedGeometry},
        {"not a line", rectangle(), {point(0, 0), point(1, 1)}, ElementMutationError::incompatibleKind},
        {"unsupported", unsupported(), {point(0, 0), point(1, 1)}, ElementMutationError::unsupportedElement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const auto result =
            ElementEdits::replacingLinearPoints(c.element, c.points, std::nullopt, recording.providers);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.error);
        EXPECT_TRUE(recording.calls().empty());
    }
}

// The frame is stored unrotated, so the requested ends are turned back by the angle about their
// midpoint (0, 50). With a quarter turn, (0, 0) becomes (-50, 50) and (0, 100) becomes (50, 50): a
// frame 100 wide and 0 high.
TEST(ElementEditEndpoints, ARotatedArrowKeepsItsAngleAndLandsOnTheRequestedEnds) {
    RecordingProviders recording;
    const Element arrow = linear(LinearElementType::arrow, rect(0, 0, 40, 30), {point(0, 30), point(40, 0)},
                                 M_PI / 2, point(20, 20), bindingTo("box"), std::nullopt);

    const auto moved = ElementEdits::movingEndpoints(arrow, point(0, 0), point(0, 100), recording.providers);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->common().geometry.angle, angle(M_PI / 2));
    const Rect& frame = moved->common().geometry.frame;
    EXPECT_NEAR(frame.width().value(), 100, 1e-9);
    EXPECT_NEAR(frame.height().value(), 0, 1e-9);
    EXPECT_TRUE(frame.center()->isApproximatelyEqual(point(0, 50), rounding));
    // Turning the stored points forward again has to land on the requested ends, which ties frame,
    // angle and local points together.
    const std::vector<Point> ends = worldPoints(*moved);
    EXPECT_TRUE(ends[0].isApproximatelyEqual(point(0, 0), rounding));
    EXPECT_TRUE(ends[1].isApproximatelyEqual(point(0, 100), rounding));

    const LinearElement& payload = *moved->kind().asLinear();
    // Moving the ends keeps the binding but drops the last committed point, which was (20, 20)
    // before the edit.
    EXPECT_EQ(payload.startBinding(), bindingTo("box"));
    EXPECT_FALSE(payload.lastCommittedPoint().has_value());
    EXPECT_EQ(moved->common().version, arrow.common().version + 1);
    EXPECT_EQ(recording.calls(), versionDraws);

    // The repairs' form gives the same result from the clock and the random source alone.
    RecordingProviders again;
    // A new recorder lets both forms start from an unused source, so the whole elements can be
    // compared, drawn values included.
    const auto repaired = ElementMutation::moveEndpoints(arrow, point(0, 0), point(0, 100),
                                                         again.providers.clock, again.providers.random);
    ASSERT_TRUE(repaired.has_value());
    EXPECT_EQ(*repaired, *moved);
}

// The ends are computed from the element itself and passed back. For the half turn, (0, 0) lands
// near (64, 64) with rounding, and the edit must still see no change. Shared storage also means
// that the last committed point (3, 3) stays, unlike after a real move.
TEST(ElementEditEndpoints, EndsAlreadyInPlaceChangeNothing) {
    const Element flat =
        linear(LinearElementType::line, rect(10, 20, 100, 50), {point(0, 0), point(100, 50)});
    const Element turned =
        linear(LinearElementType::arrow, rect(0, 0, 64, 64), {point(0, 0), point(64, 64)}, M_PI, point(3, 3));
    for (const Element& element : {flat, turned}) {
        RecordingProviders recording;
        const std::vector<Point> ends = worldPoints(element);
        const auto result = ElementEdits::movingEndpoints(element, ends[0], ends[1], recording.providers);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->sharesStorage(element));
        EXPECT_TRUE(recording.calls().empty());
    }
}

// A line with three points counts as the wrong kind here, since only two ends can be placed. Both
// overflow cases use finite ends: 1.7e308 + 1.7e308 exceeds the largest double while taking the
// midpoint, and turning (1.5e308, 1.5e308) back by 45 degrees gives an x of about 2.1e308.
TEST(ElementEditEndpoints, Failures) {
    struct Case {
        const char* label;
        Element element;
        Point start, end;
        ElementMutationError error;
    };
    const Element line = linear(LinearElementType::line, rect(0, 0, 10, 10), {point(0, 0), point(10, 10)});
    const Case cases[] = {
        {"three points",
         linear(LinearElementType::line, rect(0, 0, 10, 10), {point(0, 0), point(5, 5), point(10, 0)}),
         point(0, 0), point(1, 1), ElementMutationError::incompatibleKind},
        {"not a line", rectangle(), point(0, 0), point(1, 1), ElementMutationError::incompatibleKind},
        {"unsupported", unsupported(), point(0, 0), point(1, 1), ElementMutationError::unsupportedElement},
        {"midpoint sum overflows", line, point(1.7e308, 0), point(1.7e308, 0),
         ElementMutationError::invalidDerivedGeometry},
        {"un-rotated end overflows",
         linear(LinearElementType::line, rect(0, 0, 10, 10), {point(0, 0), point(10, 10)}, M_PI / 4),
         point(-1.5e308, -1.5e308), point(1.5e308, 1.5e308), ElementMutationError::invalidDerivedGeometry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingProviders recording;
        const auto result = ElementEdits::movingEndpoints(c.element, c.start, c.end, recording.providers);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.error);
        EXPECT_TRUE(recording.calls().empty());
    }
}

TEST(ElementEditBindingsAndArrowheads, QuickTestsThenVersionRule) {
    RecordingProviders recording;
    const Element unbound =
        linear(LinearElementType::arrow, rect(0, 0, 10, 10), {point(0, 0), point(10, 10)});
    const auto same =
        ElementEdits::replacingBindings(unbound, std::nullopt, std::nullopt, recording.providers);
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(same->sharesStorage(unbound));

    const Element bound = linear(LinearElementType::arrow, rect(0, 0, 10, 10), {point(0, 0), point(10, 10)},
                                 0, std::nullopt, bindingTo("a"), bindingTo("b"));
    // The start binding is passed again unchanged and the end is cleared, so an absent value
    // removes a binding; it does not mean "keep".
    const auto loosened =
        ElementEdits::replacingBindings(bound, bindingTo("a"), std::nullopt, recording.providers);
    ASSERT_TRUE(loosened.has_value());
    EXPECT_EQ(loosened->kind().asLinear()->startBinding(), bindingTo("a"));
    EXPECT_FALSE(loosened->kind().asLinear()->endBinding().has_value());
    EXPECT_EQ(loosened->kind().asLinear()->points(), bound.kind().asLinear()->points());
    EXPECT_EQ(loosened->common().geometry, bound.common().geometry);
    EXPECT_EQ(loosened->common().version, bound.common().version + 1);
    // Two edits have used this recorder by now. One pair of calls shows that the first, which
    // changed nothing, drew nothing.
    EXPECT_EQ(recording.calls(), versionDraws);

    // The builder sets no arrowheads, so passing none matches what is stored.
    const auto plain =
        ElementEdits::replacingLinearStyle(unbound, std::nullopt, std::nullopt, recording.providers);
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->sharesStorage(unbound));
    const auto pointed = ElementEdits::replacingLinearStyle(
        unbound, std::nullopt, Arrowhead::fromRawString("arrow"), recording.providers);
    ASSERT_TRUE(pointed.has_value());
    EXPECT_EQ(pointed->kind().asLinear()->endArrowhead(), Arrowhead(Arrowhead::Kind::arrow));
    EXPECT_EQ(pointed->common().version, unbound.common().version + 1);

    // Empty bindings would be no change on an unbound arrow, yet a rectangle is still refused: the
    // kind matters even when there is nothing to replace.
    EXPECT_EQ(
        ElementEdits::replacingBindings(rectangle(), std::nullopt, std::nullopt, recording.providers).error(),
        ElementMutationError::incompatibleKind);
    EXPECT_EQ(
        ElementEdits::replacingLinearStyle(unsupported(), std::nullopt, std::nullopt, recording.providers)
            .error(),
        ElementMutationError::unsupportedElement);
}

} // namespace vantiro
