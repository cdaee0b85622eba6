// An axis-aligned rectangle: element frames, bounds, marquees and export areas. Always standardised (the
// origin is the corner with the smallest coordinates), with the maximum corner stored as computed when the
// rectangle was made, so that every reader sees the same far edge.
#pragma once

#include "DrawGeometry/GeometryTolerance.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawGeometry/Size.hpp"

#include <array>
#include <optional>
#include <span>

namespace vantiro {

class Rect {
public:
    constexpr Rect() = default;

    // A negative extent moves the origin to the smaller coordinate and is made positive.
    static std::optional<Rect> make(double x, double y, double width, double height);
    static std::optional<Rect> make(Point origin, Size size);
    static std::optional<Rect> centered(Point center, Size size);
    static std::optional<Rect> boundingPoints(std::span<const Point> points);

    constexpr Point origin() const { return origin_; }
    constexpr Size size() const { return size_; }
    constexpr Scalar minX() const { return origin_.x; }
    constexpr Scalar minY() const { return origin_.y; }
    constexpr Scalar maxX() const { return maxX_; }
    constexpr Scalar maxY() const { return maxY_; }
    constexpr Scalar width() const { return size_.width(); }
    constexpr Scalar height() const { return size_.height(); }

    std::optional<Point> center() const;
    bool isEmpty() const;
    // Edges and corners count as inside.
    bool contains(Point point) const;
    // (minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY).
    std::array<Point, 4> corners() const;
    std::optional<Rect> expanded(Scalar by) const;
    std::optional<Rect> unionWith(Rect other) const;
    // Rectangles that only touch along an edge or at a corner have no intersection.
    std::optional<Rect> intersection(Rect other) const;
    // Compares origin and size only; the stored maximum corner follows from them up to rounding.
    bool isApproximatelyEqual(Rect to, GeometryTolerance tolerance) const;

    bool operator==(const Rect&) const = default;

private:
    constexpr Rect(Point origin, Size size, Scalar maxX, Scalar maxY)
        : origin_(origin), size_(size), maxX_(maxX), maxY_(maxY) {}

    // Builds from an already standardised origin and extents, computing the maximum corner.
    static std::optional<Rect> fromStandardised(double x, double y, double width, double height);

    Point origin_;
    Size size_;
    Scalar maxX_;
    Scalar maxY_;
};

} // namespace vantiro

template <> struct std::hash<vantiro::Rect> {
    std::size_t operator()(const vantiro::Rect& rect) const {
        std::size_t seed = 0;
        vantiro::GeometryHash::combineNumber(seed, rect.minX().value());
        vantiro::GeometryHash::combineNumber(seed, rect.minY().value());
        vantiro::GeometryHash::combineNumber(seed, rect.width().value());
        vantiro::GeometryHash::combineNumber(seed, rect.height().value());
        vantiro::GeometryHash::combineNumber(seed, rect.maxX().value());
        vantiro::GeometryHash::combineNumber(seed, rect.maxY().value());
        return seed;
    }
};
