/*
 * Checks the stroke geometry built from ink samples: the outline polygon, its closed path, the
 * centre line and the diagnostics. The helpers wrap coordinate pairs in one segment and supply a
 * fixed wave, so outlines from separate calls can be compared exactly. The tests vary pressure,
 * width and splitting into segments, and cover input for which there is no geometry. The last test
 * holds makePaths to the result of make, with extremes worked out separately from the path
 * commands.
 */
#include "DrawRendering/Freehand/FreehandStrokeGeometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

namespace vantiro {
namespace {

// Every sample gets the same pressure, or none when it is absent. The factories' results are
// dereferenced unchecked, so callers must pass values that those factories accept.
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

// Sixty samples, 3 apart in x from 0 to 177. The wave is built once and returned by reference, so
// begin() and end() taken from two separate calls are iterators into the same vector.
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
    // A polygon of three points gives six commands: the move, three curves with the closing one
    // among them, the line and the close.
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
    // The wave is cut between samples 29 and 30, counted from 0; equal geometry means that the
    // joint neither adds nor loses a point.
    EXPECT_EQ(FreehandStrokeGeometry::make(split, false, FreeDrawVariability::variable(), true, 2, 0.5),
              variable);
}

TEST(FreehandStrokeGeometry, PressureExtremes) {
    // The result is dereferenced at once, so each pressure tried here must give a stroke that can
    // be drawn.
    const auto outlineAt = [](std::optional<double> pressure, bool simulate) {
        return FreehandStrokeGeometry::make(freehandSegments(freehandWave(), pressure), simulate,
                                            FreeDrawVariability::variable(), true, 2, 0.5)
            ->outlinePolygon;
    };
    // A pressure below the minimum is raised to it; the lightest stroke is narrower than the heaviest.
    EXPECT_EQ(outlineAt(0.001, false), outlineAt(FreehandStrokeGeometry::minimumPressure, false));
    EXPECT_EQ(outlineAt(0, false), outlineAt(FreehandStrokeGeometry::minimumPressure, false));
    // Without this inequality the two checks above would also pass if pressure had no effect at
    // all.
    EXPECT_NE(outlineAt(0.001, false), outlineAt(1, false));
    // Simulated pressure ignores whatever pressures the samples carry.
    EXPECT_EQ(outlineAt(0.001, true), outlineAt(std::nullopt, true));
    EXPECT_EQ(outlineAt(1, true), outlineAt(std::nullopt, true));
    // Samples without pressure and not simulated take the stroke points' defaults.
    EXPECT_FALSE(outlineAt(std::nullopt, false).empty());
}

TEST(FreehandStrokeGeometry, ConstantStroke) {
    // The last argument is 0 so that the kept samples stay at their own coordinates; at 0.5,
    // constantStreamline pulls a second point at x 10 back to 5.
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
    // constantOutline's thinness limit stops one or two points, while three get sides and caps
    // even at this radius.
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
    // The coordinates and widths are finite, so the input can be built; the arithmetic on them
    // overflows. The constant stroke's ends, for instance, lie 3.4e308 apart, while the largest
    // double is about 1.8e308.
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

// The renderer's paths without the point lists: the same paths as the whole geometry, absent exactly
// when it is, the centre line only when asked for, and the extremes of every control point.
TEST(FreehandStrokeGeometry, PathsAloneMatchTheWholeGeometry) {
    struct Case {
        const char* label;
        std::vector<InkSegment> segments;
        FreeDrawVariability variability;
        double strokeWidth;
    };
    // Both outcomes are needed: waves and dots give paths to compare, while strokes too thin or
    // too large check that the two functions are absent together.
    const Case cases[] = {
        {"variable wave", freehandSegments(freehandWave(), 0.6), FreeDrawVariability::variable(), 2},
        {"constant wave", freehandSegments(freehandWave()), FreeDrawVariability::constant(), 2},
        {"a dot", freehandSegments({{5, 5}}), FreeDrawVariability::variable(), 2},
        {"two points", freehandSegments({{0, 0}, {8, 3}}), FreeDrawVariability::constant(), 4},
        {"too thin", freehandSegments({{5, 5}}), FreeDrawVariability::constant(), 0.3},
        {"not finite", freehandSegments({{0, 0}, {10, 0}, {20, 0}}), FreeDrawVariability::variable(), 1e308},
        {"across the whole range", freehandSegments({{-1.7e308, 0}, {0, 0}, {1.7e308, 0}}),
         FreeDrawVariability::constant(), 2},
    };
    // Control points count although a curve need not reach them: a quadratic curve from (0, 0) to
    // (10, 0) with its control at (5, 10) rises only to y 5, but contributes 10 to the extremes.
    const auto pathExtremes = [](const GeometryPath& path) {
        PathControlExtremes extremes;
        for (const PathCommand& command : path.commands)
            command.visit([&extremes](const auto& step) {
                using Step = std::decay_t<decltype(step)>;
                // Other commands are passed over. The close that ends an outline carries no point
                // of its own, so it cannot widen the extremes.
                if constexpr (std::is_same_v<Step, PathCommand::Move> ||
                              std::is_same_v<Step, PathCommand::Line>)
                    extremes.take(step.point);
                else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
                    extremes.take(step.control);
                    extremes.take(step.end);
                }
            });
        return extremes;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto whole =
            FreehandStrokeGeometry::make(c.segments, false, c.variability, true, c.strokeWidth, 0.5);
        for (const bool withCenterline : {false, true}) {
            const auto paths = FreehandStrokeGeometry::makePaths(c.segments, false, c.variability, true,
                                                                 c.strokeWidth, 0.5, withCenterline);
            // This must be fatal: the comparisons below dereference both results after testing
            // only the whole geometry for absence.
            ASSERT_EQ(paths.has_value(), whole.has_value());
            if (!whole)
                continue;
            EXPECT_EQ(paths->outlinePath, whole->outlinePath);
            EXPECT_EQ(paths->diagnostics, whole->diagnostics);
            EXPECT_EQ(paths->outlineExtremes, pathExtremes(whole->outlinePath));
            if (withCenterline) {
                EXPECT_EQ(paths->centerlinePath, whole->centerlinePath);
                EXPECT_EQ(paths->centerlineExtremes, pathExtremes(whole->centerlinePath));
            } else {
                EXPECT_FALSE(paths->centerlinePath);
            }
        }
    }
}

} // namespace
} // namespace vantiro
