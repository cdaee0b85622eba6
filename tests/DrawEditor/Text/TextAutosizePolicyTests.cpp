#include "DrawEditor/Text/TextAutosizePolicy.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "tests/DrawEditor/EditorTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace vantiro;
using namespace EditorTest;

namespace {
ElementGeometry autosizeGeometry(double x, double y, double width, double height, double angle) {
    return ElementGeometry{*Rect::make(x, y, width, height), *Angle::make(angle)};
}

Point autosizeScenePoint(const ElementGeometry& geometry, double fx, double fy) {
    const ElementTransform transform = *ElementTransform::make(geometry.frame, geometry.angle);
    return *transform.toWorld(
        point(fx * geometry.frame.width().value(), fy * geometry.frame.height().value()));
}
} // namespace

TEST(TextAutosizePolicy, ResizeKeepsTheAnchorPointInTheScene) {
    struct Case {
        const char* label;
        ElementGeometry old;
        double width, height, fx, fy;
        double x, y;
    };
    const double halfTurn = std::numbers::pi / 2;
    const Case cases[] = {
        {"centred, top: the middle of the top edge stays", autosizeGeometry(100, 50, 80, 25, 0), 120, 25, 0.5,
         0, 80, 50},
        {"rotated a quarter turn, top-left kept", autosizeGeometry(0, 0, 100, 20, halfTurn), 200, 20, 0, 0,
         -50, 50},
        {"centre kept at any angle", autosizeGeometry(10, 10, 40, 40, 1.0), 10, 90, 0.5, 0.5, 25, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto resized = TextAutosizePolicy::resizeKeepingAnchor(c.old, c.width, c.height, c.fx, c.fy);
        ASSERT_TRUE(resized);
        EXPECT_NEAR(resized->frame.origin().x.value(), c.x, 1e-9);
        EXPECT_NEAR(resized->frame.origin().y.value(), c.y, 1e-9);
        EXPECT_EQ(resized->frame.width().value(), c.width);
        EXPECT_EQ(resized->angle, c.old.angle);
        const Point before = autosizeScenePoint(c.old, c.fx, c.fy);
        const Point after = autosizeScenePoint(*resized, c.fx, c.fy);
        EXPECT_NEAR(before.x.value(), after.x.value(), 1e-9);
        EXPECT_NEAR(before.y.value(), after.y.value(), 1e-9);
    }
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TextAutosizePolicy::resizeKeepingAnchor(autosizeGeometry(0, 0, 10, 10, 0), infinity, 10, 0, 0),
              std::unexpected(TextAutosizeError::invalidGeometry));
    EXPECT_EQ(
        TextAutosizePolicy::resizeKeepingAnchor(autosizeGeometry(0, 0, 10, 10, 0), 10, 10, std::nan(""), 0),
        std::unexpected(TextAutosizeError::invalidGeometry));
}
