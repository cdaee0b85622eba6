/*
 * Finds the point at half the drawn length of a line or arrow. The element's points become a path
 * that is straight or smooth according to its roundness, the path is flattened to short straight
 * segments, and the halfway point is measured along them in the element's own coordinates. Only
 * that point is then carried into the scene through the element's frame and angle. A step without
 * a usable result ends with no point.
 */
#include "DrawEditor/BoundText/LinearPathMiddle.hpp"

#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/GeometryPathHitTester.hpp"
#include "DrawRendering/Outlines/ElementPathBuilder.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"

#include <cmath>
#include <vector>

namespace vantiro {

namespace LinearPathMiddle {

namespace {

// Scene units a flattened curve may stray from the drawn one: far below what a label's place shows.
constexpr double flatteningTolerance = 0.05;

// Sums the segment lengths, then walks them again, using up half the sum until a segment holds
// what is left. For (0,0), (6,0), (6,2) the total is 8 and the half 4, so the first segment gives
// the share 4/6 and the point (4,0).
std::optional<Point> halfwayAlong(const std::vector<Point>& points) {
    std::vector<double> lengths;
    lengths.reserve(points.size());
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double length = std::hypot(points[i].x.value() - points[i - 1].x.value(),
                                         points[i].y.value() - points[i - 1].y.value());
        lengths.push_back(length);
        total += length;
    }
    if (!std::isfinite(total))
        return std::nullopt;
    double remaining = total * 0.5;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double length = lengths[i - 1];
        // Repeated points make segments of length zero; skipping them keeps the division below
        // from being 0/0.
        if (remaining <= length && length > 0) {
            const double share = remaining / length;
            const Point& from = points[i - 1];
            const Point& to = points[i];
            return Point::make(from.x.value() + (to.x.value() - from.x.value()) * share,
                               from.y.value() + (to.y.value() - from.y.value()) * share);
        }
        remaining -= length;
    }
    // Reached when all points coincide: the total is zero and no segment qualified, so the last
    // point stands for the whole path.
    return points.empty() ? std::nullopt : std::optional<Point>(points.back());
}

} // namespace

std::optional<Point> of(const Element& element) {
    const LinearElement* linear = element.kind().asLinear();
    if (linear == nullptr || linear->points().size() < 2)
        return std::nullopt;
    const bool smooth = RenderStyleResolver::isRounded(element.common().style.roundness()).value;
    const std::optional<GeometryPath> path = ElementPathBuilder::polyline(linear->points(), smooth);
    if (!path)
        return std::nullopt;
    const std::vector<PathContour> contours =
        GeometryPathHitTester::flatten(*path, Scalar::constant(flatteningTolerance));
    if (contours.empty())
        return std::nullopt;
    const std::optional<Point> local = halfwayAlong(contours.front().points);
    if (!local)
        return std::nullopt;
    const std::optional<ElementTransform> transform =
        ElementTransform::make(element.common().geometry.frame, element.common().geometry.angle);
    if (!transform)
        return std::nullopt;
    return transform->toWorld(*local);
}

} // namespace LinearPathMiddle

} // namespace vantiro
