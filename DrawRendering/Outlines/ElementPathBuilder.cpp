/*
 * Turns sizes and point lists into move, line and curve commands. Figures that need arithmetic are
 * computed in plain doubles and passed to a writer, which converts each coordinate to a checked
 * Point and remembers any failure, so one test at the end covers the whole outline. The triangle
 * and the straight polyline skip the writer, because their points are already checked when the
 * commands are built.
 */
#include "DrawRendering/Outlines/ElementPathBuilder.hpp"

#include "DrawModel/Element/Bounds/ElementBounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vantiro {

namespace ElementPathBuilder {
namespace {

// Holds unchecked values, so a step may overflow here without stopping the calculation; only what
// reaches a command is tested.
struct OutlinePoint {
    double x = 0;
    double y = 0;
};

OutlinePoint operator+(OutlinePoint a, OutlinePoint b) {
    return {a.x + b.x, a.y + b.y};
}
OutlinePoint operator-(OutlinePoint a, OutlinePoint b) {
    return {a.x - b.x, a.y - b.y};
}
OutlinePoint operator*(OutlinePoint a, double factor) {
    return {a.x * factor, a.y * factor};
}
OutlinePoint operator/(OutlinePoint a, double divisor) {
    return {a.x / divisor, a.y / divisor};
}

// Collects commands from plain numbers; one coordinate that is not finite spoils the whole path.
class OutlineWriter {
public:
    // Room for the commands the outline will have, so that they are not moved as the list grows.
    explicit OutlineWriter(std::size_t commands) { path_.commands.reserve(commands); }

    void move(OutlinePoint to) { add(PathCommand::Move{point(to)}); }
    void line(OutlinePoint to) { add(PathCommand::Line{point(to)}); }
    void quadratic(OutlinePoint control, OutlinePoint end) {
        add(PathCommand::QuadraticCurve{point(control), point(end)});
    }
    void cubic(OutlinePoint control1, OutlinePoint control2, OutlinePoint end) {
        add(PathCommand::CubicCurve{point(control1), point(control2), point(end)});
    }
    void close() { path_.commands.push_back(PathCommand::close()); }

    // Callable only on an rvalue, because it moves the path out and leaves the writer used up.
    std::optional<GeometryPath> finish() && {
        if (!finite_)
            return std::nullopt;
        return std::move(path_);
    }

private:
    // The zero stands in only so that a command can still be added. Once finite_ is false it stays
    // false, and finish then gives up the whole path.
    Point point(OutlinePoint from) {
        const std::optional<Point> made = Point::make(from.x, from.y);
        finite_ = finite_ && made.has_value();
        return made.value_or(Point::zero());
    }
    void add(PathCommand command) { path_.commands.push_back(command); }

    GeometryPath path_;
    bool finite_ = true;
};

OutlinePoint unitVector(OutlinePoint from, OutlinePoint to) {
    const OutlinePoint delta = to - from;
    const double length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Coinciding points have no direction; the zero vector leaves the caller's vertex where it is,
    // where dividing would give NaN.
    if (length == 0)
        return {};
    return {delta.x / length, delta.y / length};
}

} // namespace

std::optional<GeometryPath> rectangle(double width, double height, double cornerRadius) {
    const double w = width;
    const double h = height;
    // For 100 by 40 with radius 32 this gives 20: the curves then meet halfway down the short
    // sides, whose lines shrink to zero length but are still written.
    const double r = std::min(std::min(w, h) * 0.5, cornerRadius);
    OutlineWriter writer(w > 0 && h > 0 && r > 0 ? 10 : 5);
    if (w > 0 && h > 0 && r > 0) {
        writer.move({r, 0});
        writer.line({w - r, 0});
        writer.quadratic({w, 0}, {w, r});
        writer.line({w, h - r});
        writer.quadratic({w, h}, {w - r, h});
        writer.line({r, h});
        writer.quadratic({0, h}, {0, h - r});
        writer.line({0, r});
        // Ends on the starting point, so closing adds no visible edge.
        writer.quadratic({0, 0}, {r, 0});
    } else {
        writer.move({0, 0});
        writer.line({w, 0});
        writer.line({w, h});
        writer.line({0, h});
    }
    writer.close();
    return std::move(writer).finish();
}

std::optional<GeometryPath> ellipse(double width, double height) {
    const double w = width;
    const double h = height;
    const double rx = w / 2;
    const double ry = h / 2;
    // The control points lie this far along the tangents, which makes neighbouring quarters join
    // without a corner. For 100 by 60, ox is about 27.6 and oy about 16.6, so the first curve runs
    // from (50, 0) to (100, 30) with controls near (77.6, 0) and (100, 13.4).
    const double ox = rx * kappa;
    const double oy = ry * kappa;
    OutlineWriter writer(6);
    writer.move({rx, 0});
    writer.cubic({rx + ox, 0}, {w, ry - oy}, {w, ry});
    writer.cubic({w, ry + oy}, {rx + ox, h}, {rx, h});
    writer.cubic({rx - ox, h}, {0, ry + oy}, {0, ry});
    writer.cubic({0, ry - oy}, {rx - ox, 0}, {rx, 0});
    writer.close();
    return std::move(writer).finish();
}

std::optional<GeometryPath> diamond(double width, double height, double cornerRadius) {
    const double w = width;
    const double h = height;
    const std::array<OutlinePoint, 4> vertices{{{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}};
    // All four edges have this length by symmetry, so one limit serves every vertex. At half an
    // edge, neighbouring cuts meet at its midpoint; a larger cut would make them cross.
    const double side = std::sqrt((w / 2) * (w / 2) + (h / 2) * (h / 2));
    const double r = std::min(side * 0.5, cornerRadius);
    OutlineWriter writer(side == 0 || r <= 0 ? 5 : 10);
    if (side == 0 || r <= 0) {
        writer.move(vertices[0]);
        for (std::size_t i = 1; i < vertices.size(); ++i)
            writer.line(vertices[i]);
        writer.close();
        return std::move(writer).finish();
    }
    std::array<OutlinePoint, 4> entries;
    std::array<OutlinePoint, 4> exits;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Adding 3 steps back by one modulo 4 without taking the unsigned index below zero.
        const OutlinePoint previous = vertices[(i + 3) % 4];
        const OutlinePoint next = vertices[(i + 1) % 4];
        // For 60 by 80 with radius 10, the right vertex (60, 40) is entered at (54, 32) and left
        // at (54, 48).
        entries[i] = vertices[i] - unitVector(previous, vertices[i]) * r;
        exits[i] = vertices[i] + unitVector(vertices[i], next) * r;
    }
    // Starts after the top vertex's curve, which is written last and brings the outline back here.
    writer.move(exits[0]);
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        writer.line(entries[i]);
        writer.quadratic(vertices[i], exits[i]);
    }
    writer.line(entries[0]);
    writer.quadratic(vertices[0], exits[0]);
    writer.close();
    return std::move(writer).finish();
}

std::optional<GeometryPath> triangle(double width, double height) {
    const std::optional<Scalar> w = Scalar::make(width);
    const std::optional<Scalar> h = Scalar::make(height);
    if (!w || !h)
        return std::nullopt;
    // Takes the corners from ElementBounds, so the outline uses the same vertices as that code.
    const auto vertices = ElementBounds::triangleVertices(*w, *h);
    if (!vertices)
        return std::nullopt;
    GeometryPath path;
    path.commands = {PathCommand::move((*vertices)[0]), PathCommand::line((*vertices)[1]),
                     PathCommand::line((*vertices)[2]), PathCommand::close()};
    return path;
}

std::optional<GeometryPath> polyline(std::span<const Point> points, bool smooth) {
    if (points.size() < 2)
        return std::nullopt;
    // The points are copied unchanged, so nothing can leave the finite range.
    if (!smooth) {
        GeometryPath path;
        path.commands.reserve(points.size());
        path.commands.push_back(PathCommand::move(points[0]));
        for (std::size_t i = 1; i < points.size(); ++i)
            path.commands.push_back(PathCommand::line(points[i]));
        return path;
    }
    const auto at = [&points](std::size_t i) {
        return OutlinePoint{points[i].x.value(), points[i].y.value()};
    };
    const std::size_t last = points.size() - 1;
    OutlineWriter writer(points.size());
    writer.move(at(0));
    for (std::size_t i = 0; i < last; ++i) {
        // An end point has no neighbour beyond it and stands in for the missing one.
        const OutlinePoint previous = at(i == 0 ? 0 : i - 1);
        const OutlinePoint after = at(std::min(i + 2, last));
        // Dividing by 6 turns the spline's tangents into cubic controls. For (0, 0), (6, 6), (12,
        // 0) the first curve has controls (1, 1) and (4, 6), and the second starts with (8, 6):
        // both sides of the middle point share one tangent.
        const OutlinePoint control1 = at(i) + (at(i + 1) - previous) / 6;
        const OutlinePoint control2 = at(i + 1) - (after - at(i)) / 6;
        writer.cubic(control1, control2, at(i + 1));
    }
    return std::move(writer).finish();
}

std::optional<ElementTransform> transform(const ElementGeometry& geometry) {
    return ElementTransform::make(geometry.frame, geometry.angle);
}

} // namespace ElementPathBuilder

} // namespace vantiro
