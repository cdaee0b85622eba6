/*
 * Checks the snapping arithmetic without a session or store. A lattice picks a power-of-two level
 * for the grid size and zoom, and quantizing rounds a coordinate to that lattice. The snap context
 * wraps this in three states, enabled, disabled and unavailable, which decide the nudge steps and
 * whether a point is moved, left alone or refused.
 */
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace vantiro;
using namespace EditorTest;

namespace {
std::optional<Scalar> gridScalar(double value) {
    return Scalar::make(value);
}
} // namespace

// The interval is the grid size times two to the level, and times the zoom it must lie from 16 up
// to but not including 32.
TEST(GridLattice, LevelsKeepTheIntervalBetween16And32ViewPoints) {
    struct Case {
        const char* label;
        std::optional<double> gridSize;
        double zoom;
        std::optional<int> level;
        double interval;
    };
    // Grid 20 at zoom 1.6 gives exactly 32, which is excluded, so level -1 halves the interval to
    // 10, or 16 on screen. At zoom 1.59 the product is 31.8 and level 0 stays.
    const Case cases[] = {
        {"zoom 1, grid 20", 20.0, 1.0, 0, 20.0},
        {"zoom 2 halves the interval", 20.0, 2.0, -1, 10.0},
        {"zoom 0.5 doubles it", 20.0, 0.5, 1, 40.0},
        {"p = 32 is the next level", 20.0, 1.6, -1, 10.0},
        {"p = 31.8 stays", 20.0, 1.59, 0, 20.0},
        {"absent grid size is 20", std::nullopt, 1.0, 0, 20.0},
        {"grid size 0 is 20", 0.0, 1.0, 0, 20.0},
        {"negative grid size is 20", -5.0, 1.0, 0, 20.0},
        {"grid 10^300 needs level -992: none", 1e300, 1.0, std::nullopt, 0.0},
        {"zoom 0: none", 20.0, 0.0, std::nullopt, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Scalar> gridSize = c.gridSize ? gridScalar(*c.gridSize) : std::nullopt;
        const std::optional<GridLattice> lattice = GridLattice::make(gridSize, *Scalar::make(c.zoom));
        ASSERT_EQ(lattice.has_value(), c.level.has_value());
        // A case without a lattice has no level or interval to compare.
        if (!lattice)
            continue;
        EXPECT_EQ(lattice->level(), *c.level);
        EXPECT_EQ(lattice->sceneInterval().value(), c.interval);
        const double onScreen = lattice->sceneInterval().value() * c.zoom;
        EXPECT_GE(onScreen, 16.0);
        EXPECT_LT(onScreen, 32.0);
    }
    // The level itself is refused here, since 20 times two to the 61 is still an ordinary number.
    EXPECT_FALSE(GridLattice::sceneInterval(*Scalar::make(20), 61));
    // Here the result is the trouble: about 8.7e-319 lies below the smallest normal double, about
    // 2.2e-308.
    EXPECT_FALSE(GridLattice::sceneInterval(*Scalar::make(1e-300), -60));
}

TEST(GridLattice, QuantizeRoundsHalvesAwayFromZero) {
    const GridLattice lattice = *GridLattice::make(gridScalar(20), *Scalar::make(1));
    struct Case {
        const char* label;
        double in;
        std::optional<double> out;
    };
    // A coordinate is divided by 20, rounded and multiplied back: -10 gives -0.5, then -1, then
    // -20. For 1e300 the step count is 5e298, far beyond the whole numbers a double can hold
    // exactly.
    const Case cases[] = {
        {"half rounds up", 10.0, 20.0},
        {"negative half rounds down", -10.0, -20.0},
        {"below half rounds to 0", 9.99, 0.0},
        {"on the lattice stays", 40.0, 40.0},
        {"beyond 2^53 steps is unsafe", 1e300, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Scalar> quantized = lattice.quantize(*Scalar::make(c.in));
        ASSERT_EQ(quantized.has_value(), c.out.has_value());
        if (quantized) {
            EXPECT_EQ(quantized->value(), *c.out);
        }
    }
}

TEST(GridSnapContext, NudgeStepsAndSnappingPerState) {
    const GridSnapContext enabled = GridSnapContext::make(true, gridScalar(20), *Scalar::make(1));
    const GridSnapContext disabled = GridSnapContext::make(false, gridScalar(20), *Scalar::make(1));
    // Snapping is switched on but the grid is too large for any level, which is a state of its own
    // and not the same as disabled.
    const GridSnapContext unavailable = GridSnapContext::make(true, gridScalar(1e300), *Scalar::make(1));
    ASSERT_TRUE(enabled.isEnabled());
    ASSERT_TRUE(disabled.isDisabled());
    ASSERT_TRUE(unavailable.isUnavailable());

    // The flag works in opposite directions: it shortens the step from the interval to 1 when
    // snapping is enabled, and lengthens it from 1 to 10 when disabled.
    EXPECT_EQ(enabled.nudgeStep(false)->value(), 20.0);
    EXPECT_EQ(enabled.nudgeStep(true)->value(), 1.0);
    EXPECT_EQ(disabled.nudgeStep(false)->value(), 1.0);
    EXPECT_EQ(disabled.nudgeStep(true)->value(), 10.0);
    EXPECT_EQ(unavailable.nudgeStep(false).error(), GridSnapError::unavailableLattice);
    EXPECT_EQ(unavailable.nudgeStep(true).error(), GridSnapError::unavailableLattice);

    // 13 is past the half of 10 and goes to 20, while 7 goes to 0; each coordinate is rounded by
    // itself.
    EXPECT_EQ(*enabled.snapped(point(13, 7)), point(20, 0));
    EXPECT_EQ(*disabled.snapped(point(13, 7)), point(13, 7));
    EXPECT_EQ(unavailable.snapped(point(13, 7)).error(), GridSnapError::unavailableLattice);
    // One coordinate that cannot be rounded refuses the whole point, even though the other is 0.
    EXPECT_EQ(enabled.snapped(point(1e300, 0)).error(), GridSnapError::unsafeQuantization);
}
