/*
 * Walks a path's commands in order to bound, map or sample them. Bounding and mapping treat each
 * command alone, while sampling carries the current point and the sub-path start from one command
 * to the next, since a curve names only its controls and end. Mapping is all or nothing, but
 * sampling leaves out a curve point that cannot be made and goes on.
 */
#include "DrawGeometry/GeometryPath.hpp"

#include <algorithm>
#include <array>
#include <type_traits>

namespace vantiro {

namespace {
// Calls `visit` with every point a command names, in order.
template <class Visit> void forEachPoint(const PathCommand& command, Visit&& visit) {
    // A close command matches no branch and names no point, so a path made only of closes has no
    // bounds.
    command.visit([&visit](const auto& step) {
        using Step = std::decay_t<decltype(step)>;
        if constexpr (std::is_same_v<Step, PathCommand::Move> || std::is_same_v<Step, PathCommand::Line>) {
            visit(step.point);
        } else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
            visit(step.control);
            visit(step.end);
        } else if constexpr (std::is_same_v<Step, PathCommand::CubicCurve>) {
            visit(step.control1);
            visit(step.control2);
            visit(step.end);
        }
    });
}

// Weights start, control and end by u², 2tu and t². With x values 0, 10 and 0 at t = 0.5 this
// gives 0 + 0.5·1·10 + 0 = 5. At t = 1 it gives the end exactly.
std::optional<Point> quadraticSample(Point start, Point control, Point end, double t) {
    const double u = 1.0 - t;
    const auto coordinate = [&](double p0, double c, double e) {
        return (u * u * p0 + t * (u + u) * c) + t * t * e;
    };
    return Point::make(coordinate(start.x.value(), control.x.value(), end.x.value()),
                       coordinate(start.y.value(), control.y.value(), end.y.value()));
}

// The weights are u³, 3tu², 3t²u and t³, or 0.125, 0.375, 0.375 and 0.125 at t = 0.5. Regrouping
// the terms can change the last bits of a sample, as floating-point addition is not associative.
std::optional<Point> cubicSample(Point start, Point control1, Point control2, Point end, double t) {
    const double u = 1.0 - t;
    const auto coordinate = [&](double p0, double c1, double c2, double e) {
        return t * (t * t) * e + (t * (t * (3 * u)) * c2 + (u * (u * u) * p0 + t * (u * (3 * u)) * c1));
    };
    return Point::make(coordinate(start.x.value(), control1.x.value(), control2.x.value(), end.x.value()),
                       coordinate(start.y.value(), control1.y.value(), control2.y.value(), end.y.value()));
}
} // namespace

std::optional<Rect> GeometryPath::controlPointBounds() const {
    // Both corners are set by the first point, so testing low alone covers high as well.
    std::optional<Point> low;
    std::optional<Point> high;
    for (const PathCommand& command : commands) {
        forEachPoint(command, [&](Point point) {
            if (!low) {
                low = point;
                high = point;
                return;
            }
            // Each axis is taken separately, so a corner need not be a point of the path: (0, 10)
            // and (10, 0) give low (0, 0) and high (10, 10).
            low = Point{std::min(low->x, point.x), std::min(low->y, point.y)};
            high = Point{std::max(high->x, point.x), std::max(high->y, point.y)};
        });
    }
    if (!low)
        return std::nullopt;
    // The two extreme corners bound exactly what every point would, without gathering the points.
    const std::array<Point, 2> extremes{*low, *high};
    return Rect::boundingPoints(extremes);
}

std::optional<GeometryPath> GeometryPath::applying(const AffineTransform2D& transform) const {
    GeometryPath mapped;
    mapped.commands.reserve(commands.size(), commands.points().size());
    bool failed = false;
    const auto map = [&](Point point) {
        const auto result = transform.apply(point);
        if (!result) {
            failed = true;
            // The unmapped point is a placeholder, because the visitor still has to return a
            // command. The flag makes the loop drop the whole path right after that command, so
            // the placeholder never reaches the caller.
            return point;
        }
        return *result;
    };
    for (const PathCommand& command : commands) {
        mapped.commands.push_back(command.visit([&](const auto& step) -> PathCommand {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, PathCommand::Move>) {
                return PathCommand::move(map(step.point));
            } else if constexpr (std::is_same_v<Step, PathCommand::Line>) {
                return PathCommand::line(map(step.point));
            } else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
                const Point control = map(step.control);
                return PathCommand::quadraticCurve(control, map(step.end));
            } else if constexpr (std::is_same_v<Step, PathCommand::CubicCurve>) {
                const Point control1 = map(step.control1);
                const Point control2 = map(step.control2);
                return PathCommand::cubicCurve(control1, control2, map(step.end));
            } else {
                return PathCommand::close();
            }
        }));
        if (failed)
            return std::nullopt;
    }
    // An empty path arrives here as an empty path, not as a failure.
    return mapped;
}

std::vector<Point> GeometryPath::sampledPoints(int segmentsPerCurve) const {
    // Zero or negative counts become 1, which reduces each curve to its end point and keeps the
    // division for t valid.
    const int count = std::max(segmentsPerCurve, 1);
    std::vector<Point> samples;
    Point current = Point::zero();
    bool hasCurrent = false;
    // Set by a move alone; a path that begins with a line has no start to return to, and its close
    // adds nothing.
    std::optional<Point> subpathStart;
    for (const PathCommand& command : commands) {
        command.visit([&](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, PathCommand::Move>) {
                samples.push_back(step.point);
                current = step.point;
                hasCurrent = true;
                subpathStart = step.point;
            } else if constexpr (std::is_same_v<Step, PathCommand::Line>) {
                samples.push_back(step.point);
                current = step.point;
                hasCurrent = true;
            } else if constexpr (std::is_same_v<Step, PathCommand::QuadraticCurve>) {
                // A curve that opens the path has no start point, so it adds no samples, but its
                // end still becomes the start for the next curve.
                if (hasCurrent) {
                    // Counting starts at 1 because t = 0 is the current point, normally added by
                    // the command before. A count of 4 gives t = 0.25, 0.5, 0.75 and 1.
                    for (int i = 1; i <= count; ++i) {
                        const double t = static_cast<double>(i) / static_cast<double>(count);
                        if (const auto sample = quadraticSample(current, step.control, step.end, t))
                            samples.push_back(*sample);
                    }
                }
                current = step.end;
                hasCurrent = true;
            } else if constexpr (std::is_same_v<Step, PathCommand::CubicCurve>) {
                if (hasCurrent) {
                    for (int i = 1; i <= count; ++i) {
                        const double t = static_cast<double>(i) / static_cast<double>(count);
                        if (const auto sample =
                                cubicSample(current, step.control1, step.control2, step.end, t))
                            samples.push_back(*sample);
                    }
                }
                current = step.end;
                hasCurrent = true;
            } else if (subpathStart) {
                // Repeats the start to close the outline: a move to (0, 0), lines to (10, 0) and
                // (10, 10) and a close give four points, the last (0, 0). The start is kept, so
                // later commands continue from it and a second close adds it again.
                samples.push_back(*subpathStart);
                current = *subpathStart;
                hasCurrent = true;
            }
        });
    }
    return samples;
}

} // namespace vantiro
