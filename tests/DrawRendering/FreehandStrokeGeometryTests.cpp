#include "DrawRendering/Freehand/FreehandStrokeGeometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vantiro {
namespace {

std::vector<InkSegment> freehandSegments(const std::vector<std::pair<double, double>>& points,
                                         std::optional<double> pressure = std::nullopt) {
    std::vector<InkSample> samples;
    for (auto [x, y] : points) {
        std::optional<Scalar> checked;
        if (pressure)
            checked = *Scalar::make(*pressure);
        samples.push_back(*InkSample::make(*Point::make(x, y), checked));
    }
    return {*InkSegment::make(InkSegmentKind::free, std::move(samples))};
}

const std::vector<std::pair<double, double>>& freehandWave() {
    static const std::vector<std::pair<double, double>> wave = [] {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < 60; ++i)
            points.push_back({i * 3.0, std::sin(i / 5.0) * 20});
        return points;
    }();
    return wave;
}

TEST(FreehandStrokeGeometry, VariableStrokeOutlineAndCentreLine) {
    const auto variable = FreehandStrokeGeometry::make(freehandSegments(freehandWave(), 0.6), false,
                                                       FreeDrawVariability::variable(), true, 2, 0.5);
    ASSERT_TRUE(variable);
    EXPECT_TRUE(variable->diagnostics.empty());
    ASSERT_FALSE(variable->outlinePolygon.empty());
    // The closed path: a move to the first point, a curve per point, the closing curve, the line back
    // and the close; the open centre line ends with a line to its last point.
    const auto& outline = variable->outlinePath.commands;
    EXPECT_EQ(outline.size(), variable->outlinePolygon.size() + 3);
    EXPECT_EQ(outline.front(), PathCommand::move(variable->outlinePolygon.front()));
    EXPECT_EQ(outline.back(), PathCommand::close());
    EXPECT_EQ(variable->centerlinePath.commands.back(),
              PathCommand::line(variable->smoothedCenterline.back()));

    // An unknown variability draws as variable and says so.
    const auto unknown = FreehandStrokeGeometry::make(freehandSegments(freehandWave(), 0.6), false,
                                                      FreeDrawVariability::other("wobbly"), true, 2, 0.5);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->diagnostics, std::vector{RenderDiagnostic::freeDrawVariabilityFallback});
    EXPECT_EQ(unknown->outlinePolygon, variable->outlinePolygon);

    // Segments are drawn as one run of samples.
    auto split = freehandSegments({freehandWave().begin(), freehandWave().begin() + 30}, 0.6);
    split.push_back(freehandSegments({freehandWave().begin() + 30, freehandWave().end()}, 0.6)[0]);
    EXPECT_EQ(FreehandStrokeGeometry::make(split, false, FreeDrawVariability::variable(), true, 2, 0.5),
              variable);
}

TEST(FreehandStrokeGeometry, PressureExtremes) {
    const auto outlineAt = [](std::optional<double> pressure, bool simulate) {
        return FreehandStrokeGeometry::make(freehandSegments(freehandWave(), pressure), simulate,
                                            FreeDrawVariability::variable(), true, 2, 0.5)
            ->outlinePolygon;
    };
    // A pressure below the minimum is raised to it; the lightest stroke is narrower than the heaviest.
    EXPECT_EQ(outlineAt(0.001, false), outlineAt(FreehandStrokeGeometry::minimumPressure, false));
    EXPECT_EQ(outlineAt(0, false), outlineAt(FreehandStrokeGeometry::minimumPressure, false));
    EXPECT_NE(outlineAt(0.001, false), outlineAt(1, false));
    // Simulated pressure ignores whatever pressures the samples carry.
    EXPECT_EQ(outlineAt(0.001, true), outlineAt(std::nullopt, true));
    EXPECT_EQ(outlineAt(1, true), outlineAt(std::nullopt, true));
    // Samples without pressure and not simulated take the stroke points' defaults.
    EXPECT_FALSE(outlineAt(std::nullopt, false).empty());
}

TEST(FreehandStrokeGeometry, ConstantStroke) {
    const auto constant =
        FreehandStrokeGeometry::make(freehandSegments({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {20, 5}}), false,
                                     FreeDrawVariability::constant(), true, 2, 0);
    ASSERT_TRUE(constant);
    EXPECT_TRUE(constant->diagnostics.empty());
    // Repeated samples leave the centre line.
    EXPECT_EQ(constant->smoothedCenterline,
              (std::vector<Point>{{}, *Point::make(10, 0), *Point::make(20, 5)}));

    // Radius 0.42: one sample is too thin to draw, so no outline; three samples are drawn.
    EXPECT_FALSE(FreehandStrokeGeometry::make(freehandSegments({{5, 5}}), false,
                                              FreeDrawVariability::constant(), true, 0.3, 0));
    EXPECT_TRUE(FreehandStrokeGeometry::make(freehandSegments({{0, 0}, {5, 0}, {9, 3}}), false,
                                             FreeDrawVariability::constant(), true, 0.3, 0));
}

TEST(FreehandStrokeGeometry, OutlinesThatCannotBeFiniteAreAbsent) {
    struct Case {
        const char* label;
        std::vector<std::pair<double, double>> points;
        FreeDrawVariability variability;
        double strokeWidth;
    };
    const Case cases[] = {
        {"variable stroke wider than the numbers reach",
         {{0, 0}, {10, 0}, {20, 0}},
         FreeDrawVariability::variable(),
         1e308},
        {"constant stroke across the whole range",
         {{-1.7e308, 0}, {0, 0}, {1.7e308, 0}},
         FreeDrawVariability::constant(),
         2},
        {"no samples", {}, FreeDrawVariability::variable(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<InkSegment> segments =
            c.points.empty() ? std::vector<InkSegment>{} : freehandSegments(c.points);
        EXPECT_FALSE(FreehandStrokeGeometry::make(segments, false, c.variability, true, c.strokeWidth, 0.5));
    }
}

} // namespace
} // namespace vantiro
