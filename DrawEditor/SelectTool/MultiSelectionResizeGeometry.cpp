/*
 * Turns a drag of one frame handle into scale factors and the scene point they act about.
 * handleFractions is the one table of handle positions, and corners, moved axes, anchors and
 * offsets all derive from it. scales measures the pointer in the frame's unrotated coordinates, so
 * a rotated frame needs no separate case, then raises the result to limits the caller passes in,
 * which minimumScales can compute. The functions keep no state, and scales and handleOffset report
 * failed arithmetic through their return value.
 */
#include "DrawEditor/SelectTool/MultiSelectionResizeGeometry.hpp"

#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/Finite.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace MultiSelectionResizeGeometry {

std::pair<double, double> handleFractions(SelectionBoxHandleKind handle) {
    switch (handle) {
    case SelectionBoxHandleKind::topLeft:
        return {0.0, 0.0};
    case SelectionBoxHandleKind::top:
        return {0.5, 0.0};
    case SelectionBoxHandleKind::topRight:
        return {1.0, 0.0};
    case SelectionBoxHandleKind::right:
        return {1.0, 0.5};
    case SelectionBoxHandleKind::bottomRight:
        return {1.0, 1.0};
    case SelectionBoxHandleKind::bottom:
        return {0.5, 1.0};
    case SelectionBoxHandleKind::bottomLeft:
        return {0.0, 1.0};
    case SelectionBoxHandleKind::left:
        return {0.0, 0.5};
    }
    return {0.0, 0.0};
}

bool isCorner(SelectionBoxHandleKind handle) {
    const auto [fx, fy] = handleFractions(handle);
    return fx != 0.5 && fy != 0.5;
}

std::optional<Point> handleOffset(const Rect& frame, SelectionBoxHandleKind handle) {
    const auto [fx, fy] = handleFractions(handle);
    return Point::make(fx * frame.width().value(), fy * frame.height().value());
}

std::vector<Axis> axes(SelectionBoxHandleKind handle) {
    const auto [fx, fy] = handleFractions(handle);
    std::vector<Axis> moved;
    if (fx != 0.5)
        moved.push_back(Axis::horizontal);
    if (fy != 0.5)
        moved.push_back(Axis::vertical);
    return moved;
}

std::expected<Scales, MultiSelectionResizeError> scales(const ElementGeometry& geometry,
                                                        SelectionBoxHandleKind handle,
                                                        GestureModifiers modifiers, Point pointer,
                                                        const MultiSelectionMinimumScales& minimum) {
    constexpr auto unsafe = MultiSelectionResizeError::unsafeArithmetic;
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return std::unexpected(unsafe);
    const double width = geometry.frame.width().value();
    // With a width of 200 and the left handle, fx is 0, so the anchor lies at x = 200 and the
    // handle at x = 0.
    const double height = geometry.frame.height().value();
    // The opposite handle sits at the complementary fractions.
    const auto [fx, fy] = handleFractions(handle);
    const bool aboutCentre = modifiers.contains(GestureModifiers::option());
    const std::optional<Point> localAnchor = aboutCentre
                                                 ? Point::make(width * 0.5, height * 0.5)
                                                 : Point::make((1.0 - fx) * width, (1.0 - fy) * height);
    if (!localAnchor)
        return std::unexpected(unsafe);
    const std::optional<Point> sceneAnchor = transform->toWorld(*localAnchor);
    const std::optional<Point> localHandle = Point::make(fx * width, fy * height);
    const std::optional<Point> localPointer = transform->toLocal(pointer);
    if (!sceneAnchor || !localHandle || !localPointer)
        return std::unexpected(unsafe);

    std::optional<double> horizontal;
    std::optional<double> vertical;
    std::optional<double> dominant;
    for (const Axis axis : axes(handle)) {
        const bool isX = axis == Axis::horizontal;
        const double anchorAt = isX ? localAnchor->x.value() : localAnchor->y.value();
        // The span is signed, so one formula serves opposite handles. For the left handle of a 200
        // wide frame the anchor is 200 and the span -200, and a pointer at x = -50 gives -250 /
        // -200 = 1.25. About the centre the right handle has anchor 100 and span 100, so a pointer
        // at 250 gives 1.5.
        const double span = (isX ? localHandle->x.value() : localHandle->y.value()) - anchorAt;
        // A frame with no extent on this axis cannot yield a factor. A corner drag can still go by
        // the other axis, and only when none is left does the call fail as degenerateFrame.
        if (span == 0.0)
            continue;
        const double factor = ((isX ? localPointer->x.value() : localPointer->y.value()) - anchorAt) / span;
        if (!Finite::isFinite(factor))
            return std::unexpected(unsafe);
        (isX ? horizontal : vertical) = factor;
        if (!dominant || std::abs(factor) > std::abs(*dominant))
            dominant = factor;
    }
    if (!dominant)
        return std::unexpected(MultiSelectionResizeError::degenerateFrame);

    double scaleX = 1.0;
    double scaleY = 1.0;
    if (isCorner(handle) || modifiers.contains(GestureModifiers::shift())) {
        scaleX = scaleY = std::max(*dominant, minimum.uniform);
    } else if (horizontal) {
        // The other factor stays 1, so a plain side drag leaves the cross axis alone.
        scaleX = std::max(*horizontal, minimum.horizontal);
    } else {
        // A side handle moves a single axis and dominant is set by now, so without a horizontal
        // factor the vertical one must be present.
        scaleY = std::max(*vertical, minimum.vertical);
    }
    const std::optional<Scalar> x = Scalar::make(scaleX);
    const std::optional<Scalar> y = Scalar::make(scaleY);
    // The minimums can be 0, so a drag onto or past the anchor may still leave a factor of zero or
    // less, which is refused here.
    if (!x || !y || !(scaleX > 0.0) || !(scaleY > 0.0))
        return std::unexpected(unsafe);
    return Scales{*x, *y, *sceneAnchor};
}

// For a 200 by 100 frame and a minimumSide of 1 the limits are 0.005 and 0.01, so uniform starts
// at 0.01. A text of font size 20 then raises uniform to 1 / 20 = 0.05. Font sizes leave the
// single-axis limits unchanged.
MultiSelectionMinimumScales minimumScales(std::span<const Element> elements, double width, double height,
                                          double minimumSide) {
    const auto limit = [&](double extent) {
        if (!(extent > 0.0))
            return 0.0;
        const double quotient = minimumSide / extent;
        // The cap at 1 keeps a frame already below the minimum from being forced to grow: an
        // extent of 0.5 gives a quotient of 2, which becomes 1.
        return Finite::isFinite(quotient) ? std::min(quotient, 1.0) : 0.0;
    };
    MultiSelectionMinimumScales minimum{limit(width), limit(height), 0.0};
    minimum.uniform = std::max(minimum.horizontal, minimum.vertical);
    for (const Element& element : elements) {
        const TextElement* text = element.kind().asText();
        if (text == nullptr || !(text->fontSize().value() > 0.0))
            continue;
        const double inverse = 1.0 / text->fontSize().value();
        const double smallest = Finite::isFinite(inverse) ? std::min(inverse, 1.0) : 0.0;
        minimum.uniform = std::max(minimum.uniform, smallest);
    }
    return minimum;
}

} // namespace MultiSelectionResizeGeometry

} // namespace vantiro
