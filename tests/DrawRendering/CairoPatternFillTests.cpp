#include "DrawRendering/Renderer/CairoRenderer.hpp"

#include "RendererTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vantiro {
namespace {

using namespace RendererTest;

TEST(HatchLines, LieOnMultiplesOfTheSpacingAndCrossTheRegion) {
    for (const double shift : {0.0, 5.0}) {
        SCOPED_TRACE(shift);
        const auto lines =
            CairoRenderer::hatchLines(CairoRenderer::patternLineLimit, rect(shift, shift, 100, 100), 10, 0);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 11u);
        for (std::size_t i = 0; i < lines->size(); ++i) {
            const CairoRenderer::HatchLine& line = (*lines)[i];
            EXPECT_DOUBLE_EQ(line.startY, 10.0 * static_cast<double>(i));
            EXPECT_DOUBLE_EQ(line.endY, line.startY);
            EXPECT_LE(line.startX, shift);
            EXPECT_GE(line.endX, shift + 100);
        }
    }
}

TEST(HatchLines, RefuseMoreLinesThanTheLimitBeforeMakingAny) {
    struct Case {
        const char* label;
        std::int64_t maximum;
        double height;
        double spacing;
        std::optional<std::size_t> count;
    };
    const Case cases[] = {
        {"exactly the limit", 4096, 4095, 1, 4096},
        {"one more than the limit", 4096, 4096, 1, std::nullopt},
        {"a count beyond the integer range", 4096, 100, 1e-300, std::nullopt},
        {"a negative maximum", -1, 10, 1, std::nullopt},
        {"spacing 0 gives no lines", 4096, 10, 0, 0},
        {"NaN spacing gives no lines", 4096, 10, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto lines = CairoRenderer::hatchLines(c.maximum, rect(0, 0, 10, c.height), c.spacing, 0);
        ASSERT_EQ(lines.has_value(), c.count.has_value());
        if (lines) {
            EXPECT_EQ(lines->size(), *c.count);
        }
    }
    EXPECT_FALSE(
        CairoRenderer::hatchLines(4096, rect(0, 0, 10, 10), 1, std::numeric_limits<double>::infinity()));
}

TEST(PatternFill, StopsAtItsLimitsWithTheRightOutcome) {
    // A cross-hatch whose first direction takes 3000 lines leaves 1096 for the second.
    const auto crossHatch = [](double width) {
        return RenderScene{
            {element("c", rect(0, 0, width, 2999),
                     {pathPrimitive(polyline({{0, 0}, {width, 0}, {width, 2999}, {0, 2999}}, true),
                                    std::nullopt, patterned(RenderFillPattern::crossHatch(1, 0)))},
                     0)},
            {}};
    };
    const auto zigzag = [](double width, double spacing) {
        return RenderScene{
            {element("z", rect(0, 0, width, 10),
                     {pathPrimitive(polyline({{0, 0}, {width, 0}, {width, 10}, {0, 10}}, true), std::nullopt,
                                    patterned(RenderFillPattern::zigzag(spacing, 0, 2)))},
                     0)},
            {}};
    };
    struct Case {
        const char* label;
        RenderScene scene;
        int width;
        int height;
        bool drawn;
    };
    const Case cases[] = {
        {"cross-hatch within the shared limit", crossHatch(1094.5), 1100, 3000, true},
        {"cross-hatch one line over", crossHatch(1095.5), 1100, 3000, false},
        {"zig-zag lines within the point limit", zigzag(2000, 10), 2100, 20, true},
        // Spacing 1 steps half a unit: a 4200-unit line would need 8401 points.
        {"zig-zag line over the point limit", zigzag(2100, 1), 2200, 20, false},
        // A spacing below 1 steps as spacing 1: lines 2000 units long take about 4000 points each, where
        // steps of a tenth of a unit would take about 20000 and be refused.
        {"zig-zag spacing 0.2 steps as spacing 1", zigzag(1000, 0.2), 1100, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Canvas canvas(c.width, c.height);
        const RenderReport report = canvas.render(c.scene);
        EXPECT_EQ(report.drawnElements, c.drawn ? 1 : 0);
        if (!c.drawn) {
            ASSERT_EQ(report.issues.size(), 1u);
            EXPECT_EQ(report.issues[0].reason, RenderReport::IssueReason::excessivePattern);
            // Nothing of the refused fill is drawn.
            EXPECT_EQ(canvas.pixel(c.width / 3, 5), white);
        } else {
            EXPECT_TRUE(report.issues.empty());
        }
        EXPECT_FALSE(cairo_has_current_point(canvas.context()));
        EXPECT_TRUE(canvas.isHealthy());
    }
}

TEST(PatternFill, DrawsLinesOnlyInsideThePath) {
    Canvas canvas(40, 40);
    RenderScene scene;
    // Horizontal lines two units wide every ten units, in a square 20 wide.
    scene.elements.push_back(
        element("h", rect(10, 10, 20, 20),
                {pathPrimitive(square(0, 0, 20), std::nullopt,
                               patterned(RenderFillPattern::hachure(10, 0), 2, opaque(1, 0, 0)))}));
    // Wholly outside the surface: its region is absent, which is not an error.
    scene.elements.push_back(element(
        "away", rect(500, 500, 20, 20),
        {pathPrimitive(square(0, 0, 20), std::nullopt, patterned(RenderFillPattern::hachure(10, 0)))}));
    const RenderReport report = canvas.render(scene);
    EXPECT_EQ(report.drawnElements, 2);
    EXPECT_TRUE(report.issues.empty());
    EXPECT_EQ(canvas.pixel(20, 20), red);   // the line at local y = 10
    EXPECT_EQ(canvas.pixel(20, 25), white); // between lines
    EXPECT_EQ(canvas.pixel(5, 20), white);  // outside the path
    EXPECT_EQ(canvas.pixel(35, 20), white);
}

TEST(PatternFill, TranslucentLinesDoNotDarkenWhereTheyOverlap) {
    // Lines one unit wide every half unit, both ways: each pixel inside lies under several of them. Drawn
    // as one stroke, half-transparent blue over white stays exactly that.
    Canvas canvas(40, 40);
    RenderScene scene;
    scene.elements.push_back(element("x", rect(10, 10, 20, 20),
                                     {pathPrimitive(square(0, 0, 20), std::nullopt,
                                                    patterned(RenderFillPattern::crossHatch(0.5, 0), 1,
                                                              RenderColor::make(0, 0, 1, 0.5)))}));
    EXPECT_TRUE(canvas.render(scene).issues.empty());
    const Graphics::Pixel inside = canvas.pixel(20, 20);
    EXPECT_NEAR(inside.red, 128, 2);
    EXPECT_NEAR(inside.green, 128, 2);
    EXPECT_EQ(inside.blue, 255);
}

} // namespace
} // namespace vantiro
