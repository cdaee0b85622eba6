/*
 * Derives axis-aligned rectangles from numbers, points and other rectangles, and gives no value
 * once a result would leave the finite range. The sums are done on plain doubles, which may
 * overflow, so they are checked before they become Scalars again. Apart from centered, the
 * factories and the combining methods end in make(Point, Size), which computes the far corner as
 * origin plus size and stores it.
 */
#include "DrawGeometry/Rect.hpp"

#include <algorithm>

namespace vantiro {

using Finite::isFinite;

// Expects extents that are already non-negative. Unlike the public make with four numbers it does
// not turn a negative extent round: Size::make refuses it and there is no rectangle.
std::optional<Rect> Rect::fromStandardised(double x, double y, double width, double height) {
    const auto size = Size::make(width, height);
    const auto origin = Point::make(x, y);
    if (!size || !origin)
        return std::nullopt;
    return make(*origin, *size);
}

std::optional<Rect> Rect::make(double x, double y, double width, double height) {
    if (!isFinite(x) || !isFinite(y) || !isFinite(width) || !isFinite(height))
        return std::nullopt;
    // A width running left is turned round: x = 10 with width = -4 becomes x = 6 with width = 4,
    // and the far edge is 10. x has to move before the sign of width changes, or it would end at
    // 14.
    if (width < 0.0) {
        x = x + width;
        if (!isFinite(x))
            return std::nullopt;
        width = -width;
    }
    if (height < 0.0) {
        y = y + height;
        if (!isFinite(y))
            return std::nullopt;
        height = -height;
    }
    return fromStandardised(x, y, width, height);
}

std::optional<Rect> Rect::make(Point origin, Size size) {
    // Both terms are finite but their sum need not be: an origin at 1e308 with a width of 1e308
    // has no finite far edge and is refused.
    const auto maxX = Scalar::make(origin.x.value() + size.width().value());
    if (!maxX)
        return std::nullopt;
    const auto maxY = Scalar::make(origin.y.value() + size.height().value());
    if (!maxY)
        return std::nullopt;
    return Rect(origin, size, *maxX, *maxY);
}

std::optional<Rect> Rect::centered(Point center, Size size) {
    const double width = size.width().value();
    const double height = size.height().value();
    const double halfWidth = width * 0.5;
    if (!isFinite(halfWidth))
        return std::nullopt;
    const double halfHeight = height * 0.5;
    if (!isFinite(halfHeight))
        return std::nullopt;
    const auto x = Scalar::make(center.x.value() - halfWidth);
    if (!x)
        return std::nullopt;
    const auto y = Scalar::make(center.y.value() - halfHeight);
    if (!y)
        return std::nullopt;
    // The far edge is summed from the rounded near edge and the full width, not from the center
    // plus half the width. It is thus the value make(Point, Size) would store for the same origin
    // and size, which matters because operator== compares the stored corner too.
    const auto maxX = Scalar::make(width + x->value());
    if (!maxX)
        return std::nullopt;
    const auto maxY = Scalar::make(height + y->value());
    if (!maxY)
        return std::nullopt;
    return Rect(Point{*x, *y}, size, *maxX, *maxY);
}

std::optional<Rect> Rect::boundingPoints(std::span<const Point> points) {
    if (points.empty())
        return std::nullopt;
    // Starting from the first point, not from zero, keeps (0, 0) out of the bounds unless a point
    // reaches it. A single point gives a rectangle of zero size at that place.
    double minX = points.front().x.value();
    double minY = points.front().y.value();
    double maxX = minX;
    double maxY = minY;
    for (const Point& point : points.subspan(1)) {
        minX = std::min(minX, point.x.value());
        minY = std::min(minY, point.y.value());
        maxX = std::max(maxX, point.x.value());
        maxY = std::max(maxY, point.y.value());
    }
    // Finite points can still lie too far apart: -1e308 and 1e308 give an infinite width, hence no
    // bounds.
    const double width = maxX - minX;
    if (!isFinite(width))
        return std::nullopt;
    const double height = maxY - minY;
    if (!isFinite(height))
        return std::nullopt;
    return fromStandardised(minX, minY, width, height);
}

std::optional<Point> Rect::center() const {
    const double halfWidth = width().value() * 0.5;
    if (!isFinite(halfWidth))
        return std::nullopt;
    const double halfHeight = height().value() * 0.5;
    if (!isFinite(halfHeight))
        return std::nullopt;
    // Half the extent is added to the near edge because averaging the two edges could overflow:
    // edges at 1e308 and 1.2e308 have no finite sum, though their middle is finite.
    return Point::make(minX().value() + halfWidth, minY().value() + halfHeight);
}

bool Rect::isEmpty() const {
    // One zero extent is enough, so the bounds of a horizontal line are empty, yet contains still
    // accepts the points on that line.
    return width().value() == 0.0 || height().value() == 0.0;
}

bool Rect::contains(Point point) const {
    return minX() <= point.x && point.x <= maxX_ && minY() <= point.y && point.y <= maxY_;
}

std::array<Point, 4> Rect::corners() const {
    return {Point{minX(), minY()}, Point{maxX_, minY()}, Point{maxX_, maxY_}, Point{minX(), maxY_}};
}

std::optional<Rect> Rect::expanded(Scalar by) const {
    const double amount = by.value();
    // A negative amount is refused, not taken as shrinking; zero passes and keeps the rectangle's
    // place and size.
    if (amount < 0.0)
        return std::nullopt;
    const double x = minX().value() - amount;
    if (!isFinite(x))
        return std::nullopt;
    const double y = minY().value() - amount;
    if (!isFinite(y))
        return std::nullopt;
    // The near edges moved out by the amount, so each extent grows by twice that: x = 10, width =
    // 20 expanded by 5 gives x = 5, width = 30 and a far edge of 35.
    const double twice = amount + amount;
    if (!isFinite(twice))
        return std::nullopt;
    const double width = this->width().value() + twice;
    if (!isFinite(width))
        return std::nullopt;
    const double height = this->height().value() + twice;
    if (!isFinite(height))
        return std::nullopt;
    return fromStandardised(x, y, width, height);
}

std::optional<Rect> Rect::unionWith(Rect other) const {
    // Empty rectangles are not skipped: a default Rect joined with one at (10, 10) of size 5 by 5
    // spans (0, 0) to (15, 15).
    const double x = std::min(minX().value(), other.minX().value());
    const double y = std::min(minY().value(), other.minY().value());
    const double farX = std::max(maxX_.value(), other.maxX_.value());
    const double farY = std::max(maxY_.value(), other.maxY_.value());
    const double width = farX - x;
    if (!isFinite(width))
        return std::nullopt;
    const double height = farY - y;
    if (!isFinite(height))
        return std::nullopt;
    // The far corner is computed again as origin plus extent, so rounding may leave it slightly
    // off farX and farY.
    return fromStandardised(x, y, width, height);
}

std::optional<Rect> Rect::intersection(Rect other) const {
    const double x = std::max(minX().value(), other.minX().value());
    const double y = std::max(minY().value(), other.minY().value());
    const double farX = std::min(maxX_.value(), other.maxX_.value());
    const double farY = std::min(maxY_.value(), other.maxY_.value());
    // Must come before the subtraction, as rectangles lying apart give crossed edges: 0 to 10 and
    // 15 to 20 give x = 15 and farX = 10. An empty rectangle fails here as well, so it intersects
    // nothing.
    if (!(x < farX && y < farY))
        return std::nullopt;
    const double width = farX - x;
    if (!isFinite(width))
        return std::nullopt;
    const double height = farY - y;
    if (!isFinite(height))
        return std::nullopt;
    return fromStandardised(x, y, width, height);
}

bool Rect::isApproximatelyEqual(Rect to, GeometryTolerance tolerance) const {
    return minX().isApproximatelyEqual(to.minX(), tolerance) &&
           minY().isApproximatelyEqual(to.minY(), tolerance) &&
           width().isApproximatelyEqual(to.width(), tolerance) &&
           height().isApproximatelyEqual(to.height(), tolerance);
}

} // namespace vantiro
