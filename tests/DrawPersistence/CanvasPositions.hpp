// Where an element's drawn points sit on the canvas, before rotation: a line's or arrow's points and a
// stroke's samples made absolute, a triangle's outline, and a shape's two frame corners. The tests and
// the document fuzz target compare these between a file, its load and its reload.
#pragma once

#include "DrawModel/Element/Bounds/ElementBounds.hpp"
#include "DrawModel/Element/Element.hpp"

#include <vector>

namespace vantiro {

namespace CanvasPositions {

// Plain doubles: a difference between two positions is only ever measured, never stored.
struct Position {
    double x;
    double y;
    bool operator==(const Position&) const = default;
};

inline std::vector<Position> of(const Element& element) {
    const Rect& frame = element.common().geometry.frame;
    const double x = frame.origin().x.value();
    const double y = frame.origin().y.value();
    std::vector<Position> positions;
    const auto add = [&](const Point& local) {
        positions.push_back({x + local.x.value(), y + local.y.value()});
    };
    const ElementKind& kind = element.kind();
    if (const LinearElement* linear = kind.asLinear()) {
        for (const Point& point : linear->points())
            add(point);
    } else if (const FreeDrawElement* freeDraw = kind.asFreeDraw()) {
        for (const InkSample& sample : freeDraw->path().allSamples())
            add(sample.point());
    } else if (kind.which() == ElementKind::Case::triangle) {
        if (const auto vertices = ElementBounds::triangleVertices(frame.width(), frame.height()))
            for (const Point& vertex : {(*vertices)[0], (*vertices)[1], (*vertices)[2], (*vertices)[0]})
                add(vertex);
    } else {
        positions.push_back({x, y});
        positions.push_back({frame.maxX().value(), frame.maxY().value()});
    }
    return positions;
}

} // namespace CanvasPositions

} // namespace vantiro
