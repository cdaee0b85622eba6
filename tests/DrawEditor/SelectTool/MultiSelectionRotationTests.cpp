/*
 * Turns a group of elements about a shared pivot. The angle is the one between the press and the
 * current pointer as seen from the pivot; each element's centre moves around the pivot by it, and
 * the element's own angle grows by the same amount. The first test runs this through a session and
 * a store, the others ask the provider directly. The provider keeps the last angle it measured and
 * falls back on it when a pointer on the pivot gives no direction.
 */
#include "DrawEditor/SelectTool/MultiSelectionRotationDraftProvider.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "DrawModel/Values/FixedProviders.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"
#include "tests/DrawEditor/Gestures/GestureTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vantiro;
using namespace EditorTest;

namespace {

// Selects every element of the snapshot, so the index in the result equals the position in the
// scene.
std::vector<ElementState> rotationStates(const SceneSnapshot& snapshot) {
    std::vector<ElementState> states;
    for (std::size_t position = 0; position < snapshot.elements.size(); ++position)
        states.push_back({snapshot.elements[position], static_cast<std::int64_t>(position)});
    return states;
}

// Sine and cosine of a quarter turn leave tiny rounding errors, so centres are compared within
// 1e-9 and not for equality.
void expectRotationNear(Point actual, double x, double y) {
    EXPECT_NEAR(actual.x.value(), x, 1e-9);
    EXPECT_NEAR(actual.y.value(), y, 1e-9);
}

} // namespace

TEST(MultiSelectionRotation, EachCentreTurnsAboutThePivotThroughARealStore) {
    // Squares left and right of the pivot (0, 0) end up above and below it, each turned a quarter.
    GestureHarness harness({rectangle("a", -60, -10, 20, 20), rectangle("b", 40, -10, 20, 20, turned(3.0))},
                           1.0, false);
    auto provider = MultiSelectionRotationDraftProvider::make(rotationStates(harness.store->snapshot()),
                                                              point(0, 0), harness.store->providers());
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->baselineCenters(), (std::vector<Point>{point(-50, 0), point(50, 0)}));
    std::vector<GestureTarget> expectedTargets{GestureTarget::existing(id("a")),
                                               GestureTarget::existing(id("b"))};
    EXPECT_EQ(provider->targets(), expectedTargets);
    // The session maps view to scene at origin (0, 0): press at (100, 0), release at (0, 100).
    harness.session.begin(std::move(provider), point(100, 0), harness.transform, {}, 0.0);
    // The move on the way to the release must leave no trace: only the angle between the press and
    // the last pointer counts, not a sum of steps.
    harness.move(50, 80);
    harness.release(0, 100);

    ASSERT_TRUE(harness.store->historyState().undo);
    EXPECT_EQ(harness.store->historyState().undo->label, "Rotate");
    const SnapshotLinkage linkage(harness.store->snapshot());
    const Element a = *linkage.element(id("a"));
    const Element b = *linkage.element(id("b"));
    // A quarter turn takes (x, y) to (-y, x): (-50, 0) becomes (0, -50) and (50, 0) becomes (0,
    // 50). With y pointing down, that is above and below the pivot.
    expectRotationNear(*a.common().geometry.frame.center(), 0, -50);
    expectRotationNear(*b.common().geometry.frame.center(), 0, 50);
    // The size is compared exactly, since rotating moves the frame but must not resize it.
    EXPECT_EQ(a.common().geometry.frame.size(), *Size::make(20, 20));
    EXPECT_DOUBLE_EQ(a.common().geometry.angle.radians().value(), std::numbers::pi / 2);
    // 3.0 + π/2 folds into (−π, π].
    EXPECT_NEAR(b.common().geometry.angle.radians().value(),
                3.0 + std::numbers::pi / 2 - 2 * std::numbers::pi, 1e-12);
}

TEST(MultiSelectionRotation, AnglesSnapNormaliseAndFreezeOnThePivot) {
    const std::vector<ElementState> baselines = rotationStates(
        snapshotOf({rectangle("a", -60, -10, 20, 20, turned(3.0)), rectangle("b", 40, -10, 20, 20)}));
    const auto degrees = [](double value) { return value * std::numbers::pi / 180; };
    const auto pointAt = [&](double angle) {
        return point(100 * std::cos(degrees(angle)), 100 * std::sin(degrees(angle)));
    };
    struct Case {
        const char* label;
        double swept;
        GestureModifiers modifiers;
        double expected;
    };
    // Shift rounds the swept angle to the nearest multiple of 15°: 20 / 15 is about 1.33 and gives
    // 1 step, 23 / 15 is about 1.53 and gives 2. The sweep is rounded, not the element's final
    // angle.
    const Case cases[] = {
        {"free", 20, {}, degrees(20)},
        {"shift rounds 20° down to 15°", 20, GestureModifiers::shift(), std::numbers::pi / 12},
        {"shift rounds 23° up to 30°", 23, GestureModifiers::shift(), 2 * (std::numbers::pi / 12)},
        {"backwards", -40, {}, degrees(-40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new provider for each case, so that a remembered angle from the case before cannot
        // stand in for a measurement.
        auto provider = MultiSelectionRotationDraftProvider::make(baselines, point(0, 0),
                                                                  FixedProviders::deterministic());
        const auto angle = provider->rotationAngle(point(100, 0), pointAt(c.swept), c.modifiers);
        ASSERT_TRUE(angle);
        EXPECT_NEAR(angle->radians().value(), c.expected, 1e-12);
        EXPECT_EQ(provider->lastDelta(), *angle);
    }

    auto provider =
        MultiSelectionRotationDraftProvider::make(baselines, point(0, 0), FixedProviders::deterministic());
    // 3.0 + 0.5 is normalised to 3.5 − 2π, about −2.78.
    const auto half = provider->draft(point(100, 0), pointAt(0.5 * 180 / std::numbers::pi), {}, 0.0);
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->at(0).element.common().geometry.angle.radians().value(), 3.5 - 2 * std::numbers::pi,
                1e-12);
    EXPECT_NEAR(half->at(0).element.common().geometry.angle.radians().value(), -2.78, 0.005);
    // On the pivot no angle can be measured: the last one stays, and moving away again goes on from there.
    const auto frozen = provider->draft(point(100, 0), point(0, 0), {}, 0.0);
    ASSERT_TRUE(frozen);
    EXPECT_EQ(frozen->at(0).element.common().geometry, half->at(0).element.common().geometry);
    EXPECT_EQ(frozen->at(1).element.common().geometry, half->at(1).element.common().geometry);
    const auto onward = provider->draft(point(100, 0), point(0, 100), {}, 0.0);
    ASSERT_TRUE(onward);
    // A full π/2 from the press, not π/2 added to the earlier 0.5: the angle is measured afresh as
    // soon as the pointer has left the pivot.
    EXPECT_NEAR(provider->lastDelta().radians().value(), std::numbers::pi / 2, 1e-12);
    // A press on the pivot measures no angle either: the last one stays.
    const auto fromPivot = provider->draft(point(0, 0), point(0, 100), {}, 0.0);
    ASSERT_TRUE(fromPivot);
    // Element b started at angle 0, so its angle is exactly the π/2 kept from the draft before.
    EXPECT_NEAR(fromPivot->at(1).element.common().geometry.angle.radians().value(), std::numbers::pi / 2,
                1e-12);

    auto fresh =
        MultiSelectionRotationDraftProvider::make(baselines, point(0, 0), FixedProviders::deterministic());
    // The pointer moves towards the pivot along the same ray, so the angle is 0. The baseline
    // elements are then handed back as they are, which sharesStorage confirms; equal copies would
    // not be enough.
    const auto still = fresh->draft(point(100, 0), point(50, 0), {}, 0.0);
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->at(0).element.sharesStorage(baselines[0].element));
    EXPECT_EQ(*still, baselines);
}

TEST(MultiSelectionRotation, LockedOrSingleSelectionsCannotRotateAsAGroup) {
    // Each list becomes a complete selection about the pivot (0, 0), so only the elements decide
    // whether a provider is made.
    const auto make = [](std::vector<Element> elements) {
        return MultiSelectionRotationDraftProvider::make(rotationStates(snapshotOf(elements)), point(0, 0),
                                                         FixedProviders::deterministic());
    };
    EXPECT_FALSE(make({rectangle("a", 0, 0, 10, 10)}));
    EXPECT_FALSE(make({rectangle("a", 0, 0, 10, 10), rectangle("b", 0, 0, 10, 10, lockedShape())}));
    EXPECT_FALSE(make({rectangle("a", 0, 0, 10, 10), rectangle("b", 0, 0, 10, 10, deletedShape())}));
    EXPECT_FALSE(make({rectangle("a", 0, 0, 10, 10), unsupported("b")}));
    // A standalone text may turn with the group, so a mixed selection of two is accepted.
    EXPECT_TRUE(make({rectangle("a", 0, 0, 10, 10), text("b", 0, 0)}));
}
