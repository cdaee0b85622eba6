#include "DrawRendering/Build/ElementRenderBuilder.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"
#include "tests/Common/Rendering/RenderBuildTestSupport.hpp"

#include <gtest/gtest.h>

namespace vantiro {
namespace {

using namespace BuildTest;

TEST(LinearRenderBuilder, EveryArrowheadKindWithItsFill) {
    enum class Paint { none, line, canvas };
    struct Case {
        const char* kind;
        Paint paint;
        bool closed;
        std::vector<RenderDiagnostic> diagnostics;
    };
    const Case cases[] = {
        {"arrow", Paint::none, false, {}},
        {"bar", Paint::none, false, {}},
        {"dot", Paint::line, true, {}},
        {"circle", Paint::line, true, {}},
        {"circle_outline", Paint::canvas, true, {}},
        {"triangle", Paint::line, true, {}},
        {"triangle_outline", Paint::canvas, true, {}},
        {"diamond", Paint::line, true, {}},
        {"diamond_outline", Paint::canvas, true, {}},
        {"crow_foot", Paint::none, false, {RenderDiagnostic::arrowheadFallback}},
    };
    Styling dashed;
    dashed.strokeStyle = "dashed";
    dashed.stroke = "#ff0000";
    dashed.opacity = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const RenderElement arrow = rendered(ElementRenderBuilder::build(
            linear("a", {point(0, 0), point(200, 0)}, std::nullopt, c.kind, dashed), std::nullopt));
        ASSERT_EQ(arrow.primitives.size(), 2u);
        const RenderPathPrimitive& body = pathAt(arrow, 0);
        EXPECT_EQ(body.stroke->dash, (DashPattern{{8, 10}}));
        EXPECT_FALSE(body.fill);
        const RenderPathPrimitive& head = pathAt(arrow, 1);
        // The head is solid with butt caps in the line's colour, whatever the line's dash.
        EXPECT_EQ(head.stroke,
                  (RenderStroke{RenderColor::make(1, 0, 0, 0.5), 2, std::nullopt, StrokeCap::butt}));
        EXPECT_EQ(head.interaction, RenderPathInteraction::traced());
        switch (c.paint) {
        case Paint::none:
            EXPECT_FALSE(head.fill);
            break;
        case Paint::line:
            EXPECT_EQ(head.fill, (RenderFill{RenderPaint::color(RenderColor::make(1, 0, 0, 0.5)),
                                             RenderFillPattern::solid(), 1}));
            break;
        case Paint::canvas:
            EXPECT_EQ(head.fill,
                      (RenderFill{RenderPaint::canvasBackground(), RenderFillPattern::solid(), 1}));
            break;
        }
        EXPECT_EQ(head.path.commands.back() == PathCommand::close(), c.closed);
        EXPECT_EQ(arrow.diagnostics, c.diagnostics);
    }
}

TEST(LinearRenderBuilder, HeadsSitOnTheFullLineEndsAfterTheBody) {
    Styling unreadable;
    unreadable.stroke = "nope";
    unreadable.strokeStyle = "wavy";
    unreadable.roundness = 9;
    const Element arrow =
        linear("a", {point(0, 0), point(100, 0), point(200, 0)}, "mystery", "mystery", unreadable);
    const RenderElement built = rendered(ElementRenderBuilder::build(arrow, rect(80, -10, 40, 20)));
    // Two body pieces, then the start head at the start, then the end head at the end.
    ASSERT_EQ(built.primitives.size(), 4u);
    EXPECT_EQ(pathAt(built, 2).path.commands[1], PathCommand::line(point(0, 0)));
    EXPECT_EQ(pathAt(built, 3).path.commands[1], PathCommand::line(point(200, 0)));
    using D = RenderDiagnostic;
    EXPECT_EQ(built.diagnostics,
              (std::vector{D::strokeColorFallback, D::strokeStyleFallback, D::roundnessFallback,
                           D::arrowheadFallback, D::arrowheadFallback}));

    // Points that all coincide have no direction for a head.
    const RenderElement still = rendered(ElementRenderBuilder::build(
        linear("a", {point(5, 5), point(5, 5)}, "triangle", "triangle", {}, rect(0, 0, 10, 10)),
        std::nullopt));
    EXPECT_EQ(still.primitives.size(), 1u);
}

TEST(LinearRenderBuilder, RoundnessSmoothsTheBody) {
    const std::vector<Point> bend = {point(0, 0), point(100, 50), point(200, 0)};
    Styling curved;
    curved.roundness = 2;
    const RenderElement smooth = rendered(
        ElementRenderBuilder::build(linear("l", bend, std::nullopt, std::nullopt, curved), std::nullopt));
    const auto& commands = pathAt(smooth, 0).path.commands;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<PathCommand::CubicCurve>(commands[1].variant()));
    EXPECT_TRUE(smooth.diagnostics.empty());

    curved.roundness = 9;
    const RenderElement straight = rendered(
        ElementRenderBuilder::build(linear("l", bend, std::nullopt, std::nullopt, curved), std::nullopt));
    EXPECT_EQ(pathAt(straight, 0).path.commands[1], PathCommand::line(point(100, 50)));
    EXPECT_EQ(straight.diagnostics, std::vector{RenderDiagnostic::roundnessFallback});
}

TEST(LinearRenderBuilder, LabelCutFollowsTheLineRotation) {
    // A vertical line drawn as a horizontal one turned by a quarter about its centre (100, 0): its label
    // sits across the scene's vertical at the centre, and the cut is made in the line's own coordinates.
    const Element turned =
        element("l", linear("l", {point(0, 0), point(200, 0)}, std::nullopt, std::nullopt).kind(),
                rect(0, 0, 200, 0), {}, std::numbers::pi / 2);
    const RenderElement cut = rendered(ElementRenderBuilder::build(turned, rect(90, -20, 20, 40)));
    ASSERT_EQ(cut.primitives.size(), 2u);
    const auto end = std::get<PathCommand::Line>(pathAt(cut, 0).path.commands[1].variant()).point;
    EXPECT_NEAR(end.x.value(), 75, 1e-9);
    EXPECT_NEAR(end.y.value(), 0, 1e-9);
}

} // namespace
} // namespace vantiro
