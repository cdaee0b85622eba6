/*
 * Answers containment and crossing questions for an element by working in its local space, where
 * the frame starts at zero and is not rotated. Building pairs the element's transform with one of
 * three shapes. Both queries turn away degenerate outlines, take scene points into local space and
 * branch on the shape held; crossings are then mapped back to the scene. A step that cannot be
 * computed ends in no outline, false or an empty list.
 */
#include "DrawModel/Relationships/Arrows/BindableOutline.hpp"

#include "DrawGeometry/Finite.hpp"
#include "DrawGeometry/GeometryPathHitTester.hpp"
#include "DrawGeometry/PathFillRule.hpp"
#include "DrawGeometry/SegmentIntersection.hpp"
#include "DrawModel/Element/Bounds/ElementBounds.hpp"
#include "DrawModel/Element/Element.hpp"

namespace vantiro {

namespace {

// Expects a frame whose origin is zero, because the diamond's corners are built from width and
// height alone.
std::optional<BindableOutline::Shape> localShape(const Element& element, const Rect& localFrame) {
    const double w = localFrame.width().value();
    const double h = localFrame.height().value();
    switch (element.kind().which()) {
    case ElementKind::Case::text:
    case ElementKind::Case::rectangle:
        return BindableOutline::Rectangle{localFrame};
    case ElementKind::Case::ellipse:
        return BindableOutline::Ellipse{localFrame};
    // Corners are the midpoints of the frame's sides, in order around the shape: a 100 by 60 frame
    // gives (50, 0), (100, 30), (50, 60) and (0, 30).
    case ElementKind::Case::diamond: {
        const std::optional<Scalar> halfWidth = Scalar::make(w * 0.5);
        const std::optional<Scalar> halfHeight = Scalar::make(h * 0.5);
        if (!halfWidth || !halfHeight)
            return std::nullopt;
        const Scalar width = localFrame.width();
        const Scalar height = localFrame.height();
        return BindableOutline::Polygon{{Point{*halfWidth, Scalar::zero()}, Point{width, *halfHeight},
                                         Point{*halfWidth, height}, Point{Scalar::zero(), *halfHeight}}};
    }
    case ElementKind::Case::triangle: {
        const auto vertices = ElementBounds::makeTriangleVertices(localFrame.width(), localFrame.height());
        if (!vertices)
            return std::nullopt;
        return BindableOutline::Polygon{std::vector<Point>(vertices->begin(), vertices->end())};
    }
    case ElementKind::Case::linear:
    case ElementKind::Case::freeDraw:
    case ElementKind::Case::unsupported:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<BindableOutline> BindableOutline::make(const Element& element) {
    const ElementGeometry& geometry = element.common().geometry;
    std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return std::nullopt;
    const std::optional<Size> size = Size::make(geometry.frame.width(), geometry.frame.height());
    if (!size)
        return std::nullopt;
    // Position and angle are held by the transform, so the local frame keeps only the size: a
    // frame at (40, 20) sized 100 by 60 becomes one at (0, 0) with that size.
    const std::optional<Rect> localFrame = Rect::make(Point::zero(), *size);
    if (!localFrame)
        return std::nullopt;
    std::optional<Shape> shape = localShape(element, *localFrame);
    if (!shape)
        return std::nullopt;
    return BindableOutline(std::move(*transform), std::move(*shape));
}

// Both queries ask this first. A polygon is judged by its bounding box and counts as degenerate
// when no box can be computed; the other shapes are judged by their frame.
bool BindableOutline::isDegenerate() const {
    if (const Polygon* polygon = std::get_if<Polygon>(&shape_)) {
        const std::optional<Rect> bounds = Rect::boundingPoints(polygon->points);
        return !bounds || bounds->isEmpty();
    }
    // The polygon has already returned, so a shape that is not a rectangle must be an ellipse here
    // and std::get cannot throw.
    const Rect& frame = std::holds_alternative<Rectangle>(shape_) ? std::get<Rectangle>(shape_).frame
                                                                  : std::get<Ellipse>(shape_).frame;
    return frame.isEmpty();
}

bool BindableOutline::contains(Point point) const {
    if (isDegenerate())
        return false;
    const std::optional<Point> local = transform_.toLocal(point);
    if (!local)
        return false;
    if (const Rectangle* rectangle = std::get_if<Rectangle>(&shape_))
        return rectangle->frame.contains(*local);
    if (const Ellipse* ellipse = std::get_if<Ellipse>(&shape_)) {
        const std::optional<Point> center = ellipse->frame.center();
        if (!center)
            return false;
        const double a = ellipse->frame.width().value() * 0.5;
        const double b = ellipse->frame.height().value() * 0.5;
        // Written as negated comparisons so that NaN is turned away along with zero, before either
        // half axis is used as a divisor.
        if (!(a > 0) || !(b > 0))
            return false;
        // Scaling by the half axes turns the ellipse into a unit circle. With a 100 by 60 frame,
        // the local point (80, 30) gives qx 0.6, qy 0 and s 0.36, which is inside; (100, 30) gives
        // exactly 1 and still counts.
        const double qx = (local->x.value() - center->x.value()) / a;
        const double qy = (local->y.value() - center->y.value()) / b;
        const double sx = qx * qx;
        const double sy = qy * qy;
        const double s = sx + sy;
        // A sum that overflowed is not finite, and NaN fails the comparison.
        return s <= 1 && Finite::isFinite(s);
    }
    const Polygon& polygon = std::get<Polygon>(shape_);
    return GeometryPathHitTester::contains(*local, polygon.points, PathFillRule::nonZero);
}

std::vector<Point> BindableOutline::intersections(Point from, Point to) const {
    if (isDegenerate())
        return {};
    const std::optional<Point> localFrom = transform_.toLocal(from);
    const std::optional<Point> localTo = transform_.toLocal(to);
    if (!localFrom || !localTo)
        return {};
    std::vector<Point> local;
    if (const Rectangle* rectangle = std::get_if<Rectangle>(&shape_)) {
        // The rectangle is crossed as a polygon of its four corners, so it shares the routine used
        // for diamonds and triangles.
        const auto corners = rectangle->frame.corners();
        local = SegmentIntersection::polygonIntersections(*localFrom, *localTo, corners);
    } else if (const Ellipse* ellipse = std::get_if<Ellipse>(&shape_)) {
        local = SegmentIntersection::ellipseIntersections(*localFrom, *localTo, ellipse->frame);
    } else {
        local =
            SegmentIntersection::polygonIntersections(*localFrom, *localTo, std::get<Polygon>(shape_).points);
    }
    std::vector<Point> crossings;
    crossings.reserve(local.size());
    // Crossings are mapped in the order they were found, so their order along the segment is the
    // one SegmentIntersection gave. One failure drops them all, so a caller does not get a partial
    // list.
    for (const Point& point : local) {
        const std::optional<Point> mapped = transform_.toWorld(point);
        if (!mapped)
            return {};
        crossings.push_back(*mapped);
    }
    return crossings;
}

} // namespace vantiro
