/*
 * Cuts a line open around its label: the stretches inside the label's padded outline go, and what
 * is left comes back as separate pieces in drawing order. labelPolygon makes the outline; trim
 * cuts a polyline with the exact interval that clip computes for each segment, while trimPath
 * samples each straight or curved step to find where it crosses the outline and splits it there.
 * Both gather the running piece in a local, current, and close it at a cut, dropping pieces
 * shorter than minimumPieceLength. An outline of fewer than three corners cuts nothing.
 */
#include "DrawRendering/Labels/LinearLabelTrim.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantiro {

namespace LinearLabelTrim {
namespace {

// Linear between a at t = 0 and b at t = 1; empty when Point::make refuses the coordinates.
std::optional<Point> pointAlong(Point a, Point b, double t) {
    const double x = a.x.value();
    const double y = a.y.value();
    return Point::make(x + (b.x.value() - x) * t, y + (b.y.value() - y) * t);
}

// Ends the running piece: it is kept if it has a segment and is long enough, and otherwise
// dropped.
void closePiece(std::vector<Point>& current, std::vector<std::vector<Point>>& pieces) {
    if (current.size() >= 2 && length(current) >= minimumPieceLength)
        pieces.push_back(std::move(current));
    // Needed after the move too, since a moved-from vector has no specified content.
    current.clear();
}

// Adds a only to start a piece; a running piece already ends at a, the end of the segment before,
// and would otherwise hold it twice.
void appendOutside(Point a, Point b, std::vector<Point>& current) {
    if (current.empty())
        current.push_back(a);
    current.push_back(b);
}

// A straight or curved step of a path as its Bézier points: 2 for a line, 3 or 4 for a curve.
struct BezierStep {
    std::array<Point, 4> points{};
    std::size_t count = 0;

    // De Casteljau's evaluation: neighbours are blended by t until one point is left, so x values
    // 0, 10, 0 at t = 0.5 become 5, 5 and then 5. Needs a count of at least 2, as count - 1 would
    // wrap at zero.
    std::pair<double, double> at(double t) const {
        std::array<double, 4> xs{}, ys{};
        for (std::size_t i = 0; i < count; ++i) {
            xs[i] = points[i].x.value();
            ys[i] = points[i].y.value();
        }
        for (std::size_t level = count - 1; level > 0; --level)
            for (std::size_t i = 0; i < level; ++i) {
                // Going upwards in i, the right neighbour still holds the previous level's value.
                xs[i] += (xs[i + 1] - xs[i]) * t;
                ys[i] += (ys[i + 1] - ys[i]) * t;
            }
        return {xs[0], ys[0]};
    }

    // The part from t0 to t1 (0 ≤ t0 < t1 ≤ 1), by de Casteljau's construction: the same curve, not an
    // approximation of it.
    std::optional<BezierStep> part(double t0, double t1) const {
        std::array<double, 4> xs{}, ys{};
        for (std::size_t i = 0; i < count; ++i) {
            xs[i] = points[i].x.value();
            ys[i] = points[i].y.value();
        }
        const auto keepAfter = [&](double t) { // the part from t to 1
            for (std::size_t level = 1; level < count; ++level)
                for (std::size_t i = 0; i + level < count; ++i) {
                    xs[i] += (xs[i + 1] - xs[i]) * t;
                    ys[i] += (ys[i + 1] - ys[i]) * t;
                }
        };
        const auto keepBefore = [&](double t) { // the part from 0 to t
            for (std::size_t level = 1; level < count; ++level)
                for (std::size_t i = count - 1; i >= level; --i) {
                    // Runs from the end downwards so that the left neighbour still holds the
                    // previous level's value; upwards it would already be overwritten.
                    xs[i] = xs[i - 1] + (xs[i] - xs[i - 1]) * t;
                    ys[i] = ys[i - 1] + (ys[i] - ys[i - 1]) * t;
                }
        };
        if (t0 > 0) {
            keepAfter(t0);
            // After the first cut the remaining curve runs from 0 to 1 again, so t1 is rescaled to
            // it: for 0.25 to 0.5 the second cut falls at 0.25 / 0.75, a third of the rest.
            t1 = (t1 - t0) / (1 - t0);
        }
        if (t1 < 1)
            keepBefore(t1);
        BezierStep result{{}, count};
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<Point> point = Point::make(xs[i], ys[i]);
            if (!point)
                return std::nullopt;
            result.points[i] = *point;
        }
        // End points that no cut moved are taken over unchanged, so that pieces still meet the
        // original line exactly. A t1 of 1 stays exactly 1 through the rescaling above.
        if (t0 == 0)
            result.points[0] = points[0];
        if (t1 == 1)
            result.points[count - 1] = points[count - 1];
        return result;
    }

    // Carries no start point: the path must already stand at points[0], which trimPath ensures
    // with a move at the start of each piece.
    PathCommand command() const {
        if (count == 2)
            return PathCommand::line(points[1]);
        if (count == 3)
            return PathCommand::quadraticCurve(points[1], points[2]);
        return PathCommand::cubicCurve(points[1], points[2], points[3]);
    }
};

// Strictly inside a convex polygon of either orientation: on the same side of every edge.
bool isInside(std::pair<double, double> point, std::span<const Point> polygon) {
    const auto [x, y] = point;
    int side = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point p = polygon[i];
        const Point q = polygon[(i + 1) % polygon.size()];
        const double cross =
            (q.x.value() - p.x.value()) * (y - p.y.value()) - (q.y.value() - p.y.value()) * (x - p.x.value());
        const int sign = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        // A zero cross product means the point lies on the line through the edge, which counts as
        // outside; a change of sign means it is beyond one edge.
        if (sign == 0 || (side != 0 && sign != side))
            return false;
        side = sign;
    }
    return true;
}

// Where along a step the inside of the polygon begins or ends: each step is sampled this often and the
// changes found are narrowed by halving. A stretch shorter than a sample (a curve grazing a corner) is
// not seen, as a straight segment that only touches the polygon is not cut either.
constexpr int samplesPerStep = 64;
// Thirty halvings narrow a gap of 1/64 to 2^-36, about 1.5e-11 of the step.
constexpr int halvings = 30;

// A step lies within the hull of its Bézier points: when their box misses the polygon's, so does the step.
bool missesBox(const BezierStep& step, std::span<const Point> polygon) {
    // Needs at least one corner, which trimPath's check for three provides. The results are whole
    // corners, so the coordinate is taken from them again below.
    const auto [minX, maxX] = std::ranges::minmax(polygon, {}, [](Point p) { return p.x.value(); });
    const auto [minY, maxY] = std::ranges::minmax(polygon, {}, [](Point p) { return p.y.value(); });
    // Each flag stays true only while all points so far lie strictly beyond that side of the box;
    // one surviving flag is enough. A point on the box's edge is no miss, and the sampling then
    // decides.
    bool left = true, right = true, above = true, below = true;
    for (std::size_t i = 0; i < step.count; ++i) {
        const double x = step.points[i].x.value(), y = step.points[i].y.value();
        left = left && x < minX.x.value();
        right = right && x > maxX.x.value();
        above = above && y < minY.y.value();
        below = below && y > maxY.y.value();
    }
    return left || right || above || below;
}

// The stretches of the step outside the polygon, as parameter intervals in order.
std::vector<std::pair<double, double>> outsideIntervals(const BezierStep& step,
                                                        std::span<const Point> polygon) {
    if (missesBox(step, polygon))
        return {{0.0, 1.0}};
    // For a square from (0, 0) to (10, 10) and a line from (-10, 5) to (30, 5), the intervals are
    // about 0 to 0.25 and 0.5 to 1. A step wholly inside gives none.
    std::vector<std::pair<double, double>> intervals;
    double previousT = 0;
    bool previousInside = isInside(step.at(0), polygon);
    // Start of the outside stretch now open; it means nothing while the samples are inside, and is
    // set anew when the step comes out.
    double start = 0;
    for (int i = 1; i <= samplesPerStep; ++i) {
        const double t = static_cast<double>(i) / samplesPerStep;
        const bool inside = isInside(step.at(t), polygon);
        if (inside != previousInside) {
            double low = previousT, high = t;
            for (int h = 0; h < halvings; ++h) {
                // Low keeps the side of the previous sample and high that of the new one, so the
                // crossing stays between them.
                const double middle = (low + high) / 2;
                (isInside(step.at(middle), polygon) == previousInside ? low : high) = middle;
            }
            const double boundary = (low + high) / 2;
            if (previousInside)
                start = boundary;
            else if (start < boundary)
                intervals.emplace_back(start, boundary);
        }
        previousT = t;
        previousInside = inside;
    }
    // A step that ends outside never closes its last stretch in the loop.
    if (!previousInside && start < 1)
        intervals.emplace_back(start, 1.0);
    return intervals;
}

// The counterpart of closePiece for paths: two commands are a move and one step, and the length is
// measured along sampled points because the steps may be curves.
void closePath(GeometryPath& current, std::vector<GeometryPath>& pieces) {
    if (current.commands.size() >= 2 && length(current.sampledPoints(8)) >= minimumPieceLength)
        pieces.push_back(std::move(current));
    current = GeometryPath{};
}

} // namespace

std::optional<std::vector<Point>> labelPolygon(Rect frame, const AffineTransform2D& transform,
                                               double padding) {
    // Padding is added before the transform, so it turns and scales with the label: a frame at
    // (10, 20) of 100 by 40 with padding 5 becomes (5, 15) of 110 by 50.
    const std::optional<Rect> box =
        Rect::make(frame.minX().value() - padding, frame.minY().value() - padding,
                   frame.width().value() + 2 * padding, frame.height().value() + 2 * padding);
    if (!box)
        return std::nullopt;
    std::vector<Point> polygon;
    polygon.reserve(4);
    for (Point corner : box->corners()) {
        const std::optional<Point> mapped = transform.apply(corner);
        if (!mapped)
            return std::nullopt;
        polygon.push_back(*mapped);
    }
    return polygon;
}

// Narrows the interval 0 to 1 by one edge after another and returns the part of the segment
// inside. The polygon must be convex, with its corners ordered so that inside points have a
// positive cross product with each edge, as in (0, 0), (10, 0), (10, 10), (0, 10). With that
// square, (-10, 5) to (30, 5) gives 0.25 to 0.5.
std::optional<LinearLabelClip> clip(Point from, Point to, std::span<const Point> polygon) {
    // No edges means no limits, so the whole segment counts as inside; trim returns before it
    // could pass an empty polygon.
    if (polygon.empty())
        return LinearLabelClip{0, 1};
    const double ax = from.x.value();
    const double ay = from.y.value();
    const double dx = to.x.value() - ax;
    const double dy = to.y.value() - ay;
    double enter = 0;
    double leave = 1;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point p = polygon[i];
        const Point q = polygon[(i + 1) % polygon.size()];
        const double ex = q.x.value() - p.x.value();
        const double ey = q.y.value() - p.y.value();
        // Numerator is the start's signed side of the edge and denominator how that side changes
        // along the segment; their sum at t, numerator + t * denominator, is zero at the crossing.
        const double numerator = (ay - p.y.value()) * ex - (ax - p.x.value()) * ey;
        const double denominator = dy * ex - dx * ey;
        if (denominator != 0) {
            const double t = -numerator / denominator;
            // A falling value means the segment is going out through this edge, a rising one that
            // it is coming in.
            if (denominator < 0)
                leave = std::min(leave, t);
            else
                enter = std::max(enter, t);
            // An interval of no length is no cut, so a segment that only touches a corner stays
            // whole.
            if (leave <= enter)
                return std::nullopt;
        } else if (numerator < 0) {
            // Parallel to this edge and on its outer side, so no part can be inside. Exactly on
            // the edge's line, the other edges decide.
            return std::nullopt;
        }
    }
    if (enter < leave)
        return LinearLabelClip{enter, leave};
    return std::nullopt;
}

std::vector<std::vector<Point>> trim(std::span<const Point> polyline, std::span<const Point> around) {
    if (polyline.size() < 2)
        return {};
    if (around.size() < 3)
        return {std::vector<Point>(polyline.begin(), polyline.end())};
    std::vector<std::vector<Point>> pieces;
    std::vector<Point> current;
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const Point a = polyline[i];
        const Point b = polyline[i + 1];
        const std::optional<LinearLabelClip> inside = clip(a, b, around);
        if (!inside) {
            appendOutside(a, b, current);
            continue;
        }
        // An end of the interval at 0 or 1 is the segment's own end, lying inside or on the
        // outline, so no cut point is needed there.
        const bool hasEntry = inside->enter > 0;
        const bool hasExit = inside->leave < 1;
        const std::optional<Point> entry = hasEntry ? pointAlong(a, b, inside->enter) : std::nullopt;
        const std::optional<Point> exit = hasExit ? pointAlong(a, b, inside->leave) : std::nullopt;
        // If a cut point cannot be represented, the segment is kept whole.
        if ((hasEntry && !entry) || (hasExit && !exit)) {
            appendOutside(a, b, current);
            continue;
        }
        if (entry) {
            if (current.empty())
                current.push_back(a);
            current.push_back(*entry);
        }
        closePiece(current, pieces);
        // The part beyond the label starts a new piece at the exit point; b is in it already, so
        // the next segment adds only its end.
        if (exit)
            current = {*exit, b};
    }
    closePiece(current, pieces);
    return pieces;
}

// Works like trim but keeps curves as curves: each kept stretch is an exact part of its original
// step.
std::vector<GeometryPath> trimPath(const GeometryPath& path, std::span<const Point> around) {
    if (around.size() < 3)
        return {path};
    std::vector<GeometryPath> pieces;
    GeometryPath current;
    std::optional<Point> position;
    for (const PathCommand& command : path.commands) {
        // Stays at count 0 for a move, or for a step before any position is known, and is then
        // skipped below.
        BezierStep step;
        command.visit([&](const auto& part) {
            using Part = std::decay_t<decltype(part)>;
            if constexpr (std::is_same_v<Part, PathCommand::Move>) {
                // A move lifts the pen, so what was drawn before it is a piece of its own.
                closePath(current, pieces);
                position = part.point;
            } else if constexpr (std::is_same_v<Part, PathCommand::Line>) {
                if (position)
                    step = {{*position, part.point}, 2};
                position = part.point;
            } else if constexpr (std::is_same_v<Part, PathCommand::QuadraticCurve>) {
                if (position)
                    step = {{*position, part.control, part.end}, 3};
                position = part.end;
            } else if constexpr (std::is_same_v<Part, PathCommand::CubicCurve>) {
                if (position)
                    step = {{*position, part.control1, part.control2, part.end}, 4};
                position = part.end;
            }
        });
        if (step.count == 0)
            continue;
        for (const auto& [t0, t1] : outsideIntervals(step, around)) {
            // A stretch that does not go on from where the piece stopped begins a new piece.
            if (t0 > 0)
                closePath(current, pieces);
            std::optional<BezierStep> kept = step.part(t0, t1);
            if (!kept)
                continue;
            if (current.commands.empty())
                current.commands.push_back(PathCommand::move(kept->points[0]));
            current.commands.push_back(kept->command());
        }
        // The step ends under the label, so the next one cannot continue this piece.
        if (isInside(step.at(1), around))
            closePath(current, pieces);
    }
    closePath(current, pieces);
    return pieces;
}

// Sum of the straight distances between neighbours, 0 for fewer than two points: (0, 0), (3, 4),
// (3, 10) gives 5 + 6 = 11.
double length(std::span<const Point> polyline) {
    double total = 0;
    for (std::size_t i = 1; i < polyline.size(); ++i)
        total += std::hypot(polyline[i].x.value() - polyline[i - 1].x.value(),
                            polyline[i].y.value() - polyline[i - 1].y.value());
    return total;
}

} // namespace LinearLabelTrim

} // namespace vantiro
