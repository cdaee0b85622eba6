/*
 * Resizing runs in two steps: proposedSize maps the pointer into the frame's unrotated local
 * coordinates, origin at its top-left corner, and reads off a signed width and height;
 * resizedGeometry places a box of that size and maps its centre back to the scene. The sign is how
 * the first step tells the second that the pointer crossed the fixed side: magnitudes make the
 * frame, signs choose the effective handle. Both steps need the same baseline geometry and handle,
 * and fromCenter has to agree with the option modifier used for the proposal. No state is kept
 * between calls, and values that leave the finite range end in an error.
 */
#include "DrawEditor/SelectTool/SingleSelectionResize.hpp"

#include "DrawEditor/Handles/SelectionHandleKinds.hpp"
#include "DrawGeometry/ElementTransform.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace SingleSelectionResize {

namespace {
using Kind = SelectionBoxHandleKind;

bool isRightHandle(Kind handle) {
    return handle == Kind::topRight || handle == Kind::right || handle == Kind::bottomRight;
}
bool isLeftHandle(Kind handle) {
    return handle == Kind::topLeft || handle == Kind::bottomLeft || handle == Kind::left;
}
bool isTopHandle(Kind handle) {
    return handle == Kind::topLeft || handle == Kind::top || handle == Kind::topRight;
}
bool isBottomHandle(Kind handle) {
    return handle == Kind::bottomRight || handle == Kind::bottom || handle == Kind::bottomLeft;
}

// Turns a missing transform into an error, so that callers can pass it on with VANTIRO_TRY.
std::expected<ElementTransform, SingleSelectionResizeError> transformOf(const ElementGeometry& geometry) {
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    return *transform;
}

// Raises the magnitude and keeps the sign, so a flipped size stays flipped: -3 with a minimum of
// 10 gives -10. Zero counts as positive.
double atLeast(double value, double minimum) {
    const double magnitude = std::max(std::fabs(value), minimum);
    return value < 0 ? -magnitude : magnitude;
}
} // namespace

bool isHorizontal(SelectionBoxHandleKind handle) {
    return handle != Kind::top && handle != Kind::bottom;
}
bool isVertical(SelectionBoxHandleKind handle) {
    return handle != Kind::left && handle != Kind::right;
}
bool isCorner(SelectionBoxHandleKind handle) {
    return isHorizontal(handle) && isVertical(handle);
}

// An axis the handle does not move gets 0.5, the middle of the side: right gives (1, 0.5), topLeft
// gives (0, 0).
std::pair<double, double> handleFactors(SelectionBoxHandleKind handle) {
    const double x = isRightHandle(handle) ? 1.0 : isLeftHandle(handle) ? 0.0 : 0.5;
    const double y = isBottomHandle(handle) ? 1.0 : isTopHandle(handle) ? 0.0 : 0.5;
    return {x, y};
}

// Scales the factors by the frame's size in local coordinates, then applies the rotation: the
// right handle of a 200 by 100 frame is local (200, 50) before it is mapped to the scene.
std::expected<Point, SingleSelectionResizeError> grabPoint(const ElementGeometry& geometry,
                                                           SelectionBoxHandleKind handle) {
    const ElementTransform transform = VANTIRO_TRY(transformOf(geometry));
    const auto [fx, fy] = handleFactors(handle);
    const std::optional<Point> local =
        Point::make(geometry.frame.width().value() * fx, geometry.frame.height().value() * fy);
    const std::optional<Point> world = local ? transform.toWorld(*local) : std::nullopt;
    if (!world)
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    return *world;
}

std::expected<ProposedSize, SingleSelectionResizeError> proposedSize(const ElementGeometry& of,
                                                                     SelectionBoxHandleKind handle,
                                                                     GestureModifiers modifiers,
                                                                     Point pointer, double minimumSize) {
    const ElementTransform transform = VANTIRO_TRY(transformOf(of));
    const std::optional<Point> local = transform.toLocal(pointer);
    if (!local)
        return std::unexpected(SingleSelectionResizeError::unmappablePointer);
    const double w = of.frame.width().value();
    const double h = of.frame.height().value();
    const double qx = local->x.value();
    const double qy = local->y.value();
    const bool fromCenter = modifiers.contains(GestureModifiers::option());
    // An axis the handle does not move keeps its baseline extent. Otherwise the extent runs from
    // the fixed side to the pointer: on a frame 200 wide, the right handle at local x 250 gives
    // 250, and the left handle at -30 gives 230. With option it is twice the distance from the
    // centre, so 250 gives 2 * (250 - 100) = 300.
    double width = w;
    if (isRightHandle(handle))
        width = fromCenter ? 2.0 * (qx - w / 2.0) : qx;
    else if (isLeftHandle(handle))
        width = fromCenter ? -2.0 * (qx - w / 2.0) : w - qx;
    double height = h;
    if (isTopHandle(handle))
        height = fromCenter ? -2.0 * (qy - h / 2.0) : h - qy;
    else if (isBottomHandle(handle))
        height = fromCenter ? 2.0 * (qy - h / 2.0) : qy;
    // Checked before the minimum is applied, because comparisons with NaN are false and std::max
    // could let one of its other arguments hide it.
    if (!std::isfinite(width) || !std::isfinite(height))
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    // Without shift the axes are independent and the minimum binds just the axis being dragged:
    // pulling the right handle of a 200 by 4 frame leaves the height at 4 even when the minimum is
    // 10.
    if (!modifiers.contains(GestureModifiers::shift())) {
        if (isHorizontal(handle))
            width = atLeast(width, minimumSize);
        if (isVertical(handle))
            height = atLeast(height, minimumSize);
        return ProposedSize{width, height};
    }
    // The aspect ratio needs both baseline sides as divisors. The negated comparison rejects NaN
    // as well as zero.
    if (!(w > 0) || !(h > 0))
        return std::unexpected(SingleSelectionResizeError::degenerateBaseline);
    // A corner follows the axis pulled further: 200 by 100 dragged to 300 by 120 gives max(1.5,
    // 1.2) = 1.5, hence 300 by 150.
    double scale = isCorner(handle)       ? std::max(std::fabs(width) / w, std::fabs(height) / h)
                   : isHorizontal(handle) ? std::fabs(width) / w
                                          : std::fabs(height) / h;
    // Here the minimum holds for both sides, since one factor scales them together: 200 by 100
    // with a minimum of 10 cannot go below 0.1, which is 20 by 10.
    scale = std::max({scale, minimumSize / w, minimumSize / h});
    if (!std::isfinite(scale))
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    const double scaledWidth = w * scale;
    const double scaledHeight = h * scale;
    // The scale came from magnitudes, so the signs are put back, and just on the axes the handle
    // moves.
    return ProposedSize{isHorizontal(handle) && width < 0 ? -scaledWidth : scaledWidth,
                        isVertical(handle) && height < 0 ? -scaledHeight : scaledHeight};
}

// Works on the box's centre because the frame is stored unrotated and turns about its own centre:
// a new size shifts that centre, and keeping the old one would make the fixed side drift on a
// rotated element.
std::expected<ResizedGeometry, SingleSelectionResizeError> resizedGeometry(const ElementGeometry& of,
                                                                           SelectionBoxHandleKind handle,
                                                                           ProposedSize proposedSize,
                                                                           bool fromCenter) {
    const double width = proposedSize.width;
    const double height = proposedSize.height;
    if (!std::isfinite(width) || !std::isfinite(height))
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    const ElementTransform transform = VANTIRO_TRY(transformOf(of));
    const double w = of.frame.width().value();
    const double h = of.frame.height().value();
    double lowX = 0, highX = 0, lowY = 0, highY = 0;
    if (fromCenter) {
        lowX = w / 2.0 - std::fabs(width) / 2.0;
        highX = w / 2.0 + std::fabs(width) / 2.0;
        lowY = h / 2.0 - std::fabs(height) / 2.0;
        highY = h / 2.0 + std::fabs(height) / 2.0;
    } else {
        // Left and top handles hold the far edge at w or h, the others hold the edge at 0. A left
        // handle with width -50 on a frame 200 wide spans 250 to 200, beyond the right edge, and
        // the min and max below put the ends in order. When shift makes a side handle change the
        // other axis too, that axis grows from the top or left edge.
        const double fromX = isLeftHandle(handle) ? w - width : 0.0;
        const double toX = isLeftHandle(handle) ? w : width;
        const double fromY = isTopHandle(handle) ? h - height : 0.0;
        const double toY = isTopHandle(handle) ? h : height;
        lowX = std::min(fromX, toX);
        highX = std::max(fromX, toX);
        lowY = std::min(fromY, toY);
        highY = std::max(fromY, toY);
    }
    const std::optional<Point> localCenter = Point::make((lowX + highX) / 2.0, (lowY + highY) / 2.0);
    const std::optional<Point> center = localCenter ? transform.toWorld(*localCenter) : std::nullopt;
    const std::optional<Size> size = Size::make(highX - lowX, highY - lowY);
    if (!center || !size)
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    const std::optional<Rect> frame = Rect::make(center->x.value() - size->width().value() / 2.0,
                                                 center->y.value() - size->height().value() / 2.0,
                                                 size->width().value(), size->height().value());
    if (!frame)
        return std::unexpected(SingleSelectionResizeError::unsafeArithmetic);
    // The frame itself holds no sign, so the flip survives only in the handle returned beside it.
    const SelectionBoxHandleKind effective =
        flipped(handle, isHorizontal(handle) && width < 0, isVertical(handle) && height < 0);
    return ResizedGeometry{ElementGeometry{*frame, of.angle}, effective};
}

} // namespace SingleSelectionResize

} // namespace vantiro
