#include "DrawRendering/Labels/LinearLabelTrim.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace LinearLabelTrim {
namespace {

std::optional<Point> pointAlong(Point a, Point b, double t) {
    const double x = a.x.value();
    const double y = a.y.value();
    return Point::make(x + (b.x.value() - x) * t, y + (b.y.value() - y) * t);
}

void closePiece(std::vector<Point>& current, std::vector<std::vector<Point>>& pieces) {
    if (current.size() >= 2 && length(current) >= minimumPieceLength)
        pieces.push_back(std::move(current));
    current.clear();
}

void appendOutside(Point a, Point b, std::vector<Point>& current) {
    if (current.empty())
        current.push_back(a);
    current.push_back(b);
}

} // namespace

std::optional<std::vector<Point>> labelPolygon(Rect frame, const AffineTransform2D& transform,
                                               double padding) {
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

std::optional<LinearLabelClip> clip(Point from, Point to, std::span<const Point> polygon) {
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
        const double numerator = (ay - p.y.value()) * ex - (ax - p.x.value()) * ey;
        const double denominator = dy * ex - dx * ey;
        if (denominator != 0) {
            const double t = -numerator / denominator;
            if (denominator < 0)
                leave = std::min(leave, t);
            else
                enter = std::max(enter, t);
            if (leave <= enter)
                return std::nullopt;
        } else if (numerator < 0) {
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
        const bool hasEntry = inside->enter > 0;
        const bool hasExit = inside->leave < 1;
        const std::optional<Point> entry = hasEntry ? pointAlong(a, b, inside->enter) : std::nullopt;
        const std::optional<Point> exit = hasExit ? pointAlong(a, b, inside->leave) : std::nullopt;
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
        if (exit)
            current = {*exit, b};
    }
    closePiece(current, pieces);
    return pieces;
}

double length(std::span<const Point> polyline) {
    double total = 0;
    for (std::size_t i = 1; i < polyline.size(); ++i)
        total += std::hypot(polyline[i].x.value() - polyline[i - 1].x.value(),
                            polyline[i].y.value() - polyline[i - 1].y.value());
    return total;
}

} // namespace LinearLabelTrim

} // namespace vantiro
