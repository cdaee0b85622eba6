// The outline an arrow end is routed to when it is bound to an element: the
// element's transform with a simple shape in its local coordinates. It answers
// whether a scene point lies inside or on the outline and where a segment
// between two scene points crosses it. Built for one query and dropped.
#pragma once

#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"

#include <optional>
#include <variant>
#include <vector>

namespace vantiro {

class Element;

class BindableOutline {
public:
    // Rectangles and text: the local frame.
    struct Rectangle {
        Rect frame;
        bool operator==(const Rectangle&) const = default;
    };
    // Ellipses: the ellipse inscribed in the local frame.
    struct Ellipse {
        Rect frame;
        bool operator==(const Ellipse&) const = default;
    };
    // Diamonds and triangles: the corners, closed implicitly.
    struct Polygon {
        std::vector<Point> points;
        bool operator==(const Polygon&) const = default;
    };
    using Shape = std::variant<Rectangle, Ellipse, Polygon>;

    BindableOutline(ElementTransform transform, Shape shape)
        : transform_(std::move(transform)), shape_(std::move(shape)) {}

    // None for lines, arrows, free-draw ink and unsupported elements, and when
    // the transform or the local shape cannot be computed. Deleted and locked
    // elements have an outline too: whether an element may be bound is decided
    // elsewhere.
    static std::optional<BindableOutline> make(const Element& element);

    const ElementTransform& transform() const { return transform_; }
    const Shape& shape() const { return shape_; }

    // Inside or on the outline; a degenerate outline contains nothing.
    bool contains(Point point) const;
    // The crossings of the segment with the outline, ordered from `from` toward
    // `to`; empty when there is none or one of them cannot be mapped back to the
    // scene.
    std::vector<Point> intersections(Point from, Point to) const;

    bool operator==(const BindableOutline&) const = default;

private:
    bool isDegenerate() const;

    ElementTransform transform_;
    Shape shape_;
};

} // namespace vantiro
