/*
 * Checks the outlines that ElementPathBuilder makes for rectangles, ellipses, diamonds, triangles
 * and polylines, and the transform that places such an outline in the world. Small helpers turn
 * plain numbers into path commands, so that a whole expected path can be written out and compared
 * by value. Results that pass through a square root or a rotation are compared within a tolerance
 * instead. Input that gives no usable path, such as a NaN or infinite size, must come back as
 * std::nullopt rather than as a partial path.
 */
#include "DrawRendering/Outlines/ElementPathBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantiro {
namespace {

// Dereferences the result of Point::make unchecked, so pass only coordinates that it accepts. The
// other helpers build on this one and share the precondition.
Point outlinePoint(double x, double y) {
    return *Point::make(x, y);
}
PathCommand outlineM(double x, double y) {
    return PathCommand::move(outlinePoint(x, y));
}
PathCommand outlineL(double x, double y) {
    return PathCommand::line(outlinePoint(x, y));
}
PathCommand outlineQ(double cx, double cy, double x, double y) {
    return PathCommand::quadraticCurve(outlinePoint(cx, cy), outlinePoint(x, y));
}
PathCommand outlineC(double x1, double y1, double x2, double y2, double x, double y) {
    return PathCommand::cubicCurve(outlinePoint(x1, y1), outlinePoint(x2, y2), outlinePoint(x, y));
}
GeometryPath outlinePath(std::vector<PathCommand> commands) {
    return GeometryPath{std::move(commands)};
}

// The path starts on the top edge just after the top-left corner and runs clockwise. Each curve
// uses the sharp corner as its control point, so radius 12.5 on a 100 by 50 box leaves the top
// edge at 87.5 and reaches the right edge at y 12.5.
TEST(ElementPathBuilder, RectanglesRoundEachCornerWithOneQuadraticCurve) {
    const GeometryPath rounded =
        outlinePath({outlineM(12.5, 0), outlineL(87.5, 0), outlineQ(100, 0, 100, 12.5), outlineL(100, 37.5),
                     outlineQ(100, 50, 87.5, 50), outlineL(12.5, 50), outlineQ(0, 50, 0, 37.5),
                     outlineL(0, 12.5), outlineQ(0, 0, 12.5, 0), PathCommand::close()});
    EXPECT_EQ(ElementPathBuilder::rectangle(100, 50, 12.5), rounded);
    // A radius of 30 is capped at half the shorter side, 50 / 2 = 25. The side lines then shrink
    // to zero length but stay in the path, which keeps the count at 10.
    const std::optional<GeometryPath> capped = ElementPathBuilder::rectangle(100, 50, 30);
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->commands.size(), 10u);
    EXPECT_EQ(capped->commands[0], outlineM(25, 0));
    EXPECT_EQ(capped->commands[2], outlineQ(100, 0, 100, 25));

    EXPECT_EQ(ElementPathBuilder::rectangle(100, 50, 0),
              outlinePath({outlineM(0, 0), outlineL(100, 0), outlineL(100, 50), outlineL(0, 50),
                           PathCommand::close()}));
    // Zero width caps the radius at 0, so the plain five-command form is used, with coinciding
    // points, and not std::nullopt.
    EXPECT_EQ(ElementPathBuilder::rectangle(0, 50, 10),
              outlinePath(
                  {outlineM(0, 0), outlineL(0, 0), outlineL(0, 50), outlineL(0, 50), PathCommand::close()}));
    EXPECT_EQ(ElementPathBuilder::rectangle(NAN, 50, 10), std::nullopt);
    EXPECT_EQ(ElementPathBuilder::rectangle(INFINITY, 50, 0), std::nullopt);
}

// Each quarter is one cubic whose control points lie 0.5523 of a radius along the tangents: 50 +
// 27.614 = 77.614 across and 30 - 16.569 = 13.431 down.
TEST(ElementPathBuilder, EllipsesRunClockwiseFromTheTopCentre) {
    const std::optional<GeometryPath> ellipse = ElementPathBuilder::ellipse(100, 60);
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->commands.size(), 6u);
    EXPECT_EQ(ellipse->commands[0], outlineM(50, 0));
    EXPECT_EQ(ellipse->commands[1], outlineC(77.61423749153968, 0, 100, 13.431457505076192, 100, 30));
    EXPECT_EQ(ellipse->commands[2], outlineC(100, 46.568542494923804, 77.61423749153968, 60, 50, 60));
    EXPECT_EQ(ellipse->commands[4], outlineC(0, 13.431457505076192, 22.385762508460320, 0, 50, 0));
    EXPECT_EQ(ellipse->commands[5], PathCommand::close());
    EXPECT_TRUE(ElementPathBuilder::ellipse(0, 0)); // degenerate but valid
    EXPECT_EQ(ElementPathBuilder::ellipse(INFINITY, 10), std::nullopt);
}

TEST(ElementPathBuilder, DiamondsCutEachVertexBackAlongBothEdges) {
    EXPECT_EQ(ElementPathBuilder::diamond(100, 80, 0),
              outlinePath({outlineM(50, 0), outlineL(100, 40), outlineL(50, 80), outlineL(0, 40),
                           PathCommand::close()}));

    const std::optional<GeometryPath> rounded = ElementPathBuilder::diamond(100, 100, 25);
    ASSERT_TRUE(rounded);
    const std::vector<PathCommand> commands(rounded->commands.begin(), rounded->commands.end());
    // Fatal on failure, because the indices up to 9 below rely on this count.
    ASSERT_EQ(commands.size(), 10u);
    const auto* start = std::get_if<PathCommand::Move>(&commands[0].variant());
    ASSERT_NE(start, nullptr);
    // 25 units from the top vertex along the top-right edge (direction (1, 1) / sqrt 2).
    EXPECT_NEAR(start->point.x.value(), 50 + 25 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(start->point.y.value(), 25 / std::sqrt(2.0), 1e-12);
    // In the order the curves come: the path starts past the top vertex, so the right one is
    // rounded first and the top one last.
    const Point vertices[] = {outlinePoint(100, 50), outlinePoint(50, 100), outlinePoint(0, 50),
                              outlinePoint(50, 0)};
    // After the move, commands come in pairs: for corner 0 the line is command 1 and the curve
    // command 2, for corner 3 they are 7 and 8.
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        EXPECT_TRUE(std::holds_alternative<PathCommand::Line>(commands[1 + 2 * corner].variant()));
        const auto* curve = std::get_if<PathCommand::QuadraticCurve>(&commands[2 + 2 * corner].variant());
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->control, vertices[corner]);
    }
    EXPECT_EQ(std::get<PathCommand::QuadraticCurve>(commands[8].variant()).end, start->point);
    EXPECT_EQ(commands[9], PathCommand::close());
    // The radius is capped at half an edge (35.36 here).
    const std::optional<GeometryPath> capped = ElementPathBuilder::diamond(100, 100, 1000);
    ASSERT_TRUE(capped);
    // At the cap the start reaches the middle of the edge from (50, 0) to (100, 50), hence x 75.
    EXPECT_NEAR(std::get<PathCommand::Move>(capped->commands[0].variant()).point.x.value(), 75, 1e-12);
    EXPECT_EQ(ElementPathBuilder::diamond(NAN, 10, 5), std::nullopt);
}

TEST(ElementPathBuilder, TrianglesStandOnTheBottomEdge) {
    EXPECT_EQ(ElementPathBuilder::triangle(80, 60),
              outlinePath({outlineM(40, 0), outlineL(80, 60), outlineL(0, 60), PathCommand::close()}));
    EXPECT_EQ(ElementPathBuilder::triangle(INFINITY, 60), std::nullopt);
}

// A control point lies a sixth of the distance between its point's neighbours away, and an end
// point stands in for its own absent neighbour. For the middle point (6, 0) the neighbours differ
// by (12, 6), giving (4, -1) before it and (8, 1) after it.
TEST(ElementPathBuilder, PolylinesAreStraightOrCatmullRomCurves) {
    const std::vector<Point> two{outlinePoint(0, 0), outlinePoint(6, 12)};
    EXPECT_EQ(ElementPathBuilder::polyline(two, true),
              outlinePath({outlineM(0, 0), outlineC(1, 2, 5, 10, 6, 12)}));
    EXPECT_EQ(ElementPathBuilder::polyline(two, false), outlinePath({outlineM(0, 0), outlineL(6, 12)}));

    const std::vector<Point> three{outlinePoint(0, 0), outlinePoint(6, 0), outlinePoint(12, 6)};
    EXPECT_EQ(ElementPathBuilder::polyline(three, true),
              outlinePath({outlineM(0, 0), outlineC(1, 0, 4, -1, 6, 0), outlineC(8, 1, 11, 5, 12, 6)}));

    const std::vector<Point> one{outlinePoint(3, 4)};
    EXPECT_EQ(ElementPathBuilder::polyline(one, true), std::nullopt);
    EXPECT_EQ(ElementPathBuilder::polyline(one, false), std::nullopt);

    // Control points beyond the finite range spoil a smoothed line; the straight one has none.
    const std::vector<Point> far{outlinePoint(-1.7e308, 0), outlinePoint(1.7e308, 0),
                                 outlinePoint(-1.7e308, 0)};
    EXPECT_EQ(ElementPathBuilder::polyline(far, true), std::nullopt);
    EXPECT_TRUE(ElementPathBuilder::polyline(far, false));
}

TEST(ElementPathBuilder, TransformRotatesAboutTheFrameCentre) {
    const Rect frame = *Rect::make(10, 20, 40, 20);
    const ElementGeometry geometry{frame, *Angle::make(M_PI / 2)};
    const std::optional<ElementTransform> transform = ElementPathBuilder::transform(geometry);
    ASSERT_TRUE(transform);
    EXPECT_EQ(transform, ElementTransform::make(frame, geometry.angle));
    // The frame's centre is (30, 30) and its local origin lies at (-20, -10) from there. A quarter
    // turn with y pointing down maps (x, y) to (-y, x), so the offset becomes (10, -20) and the
    // corner lands on (40, 10).
    const Point corner = *transform->toWorld(outlinePoint(0, 0));
    EXPECT_NEAR(corner.x.value(), 40, 1e-9);
    EXPECT_NEAR(corner.y.value(), 10, 1e-9);
}

} // namespace
} // namespace vantiro
