/*
 * Computes how much room a label has in its container, where the label goes, how its frame follows
 * a changed container, and how large a container must be for a label. For closed shapes and lines,
 * placement builds on contentBox, which builds on usableExtent; arrows skip the box and are
 * centred on their two points or on the label's old frame. The box is worked out upright, and
 * rotation is applied only at the end. Results that cannot be represented come back as nothing.
 */
#include "DrawModel/Relationships/BoundText/BoundTextGeometry.hpp"

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Finite.hpp"

#include <cmath>

namespace vantiro {

namespace {

constexpr double padding = 5;
// Twice the padding, one for each side; the two constants must change together or the box no
// longer sits centred in a rectangle.
constexpr double paddingPerDimension = 10;
constexpr double arrowWidthRatio = 0.7;
constexpr double arrowWidthPerFontUnit = 11;
constexpr double arrowHeightThreshold = 80;

double squareRootOfTwo() {
    static const double value = std::sqrt(2.0);
    return value;
}

// std::round rounds halves away from zero, which is the rounding the sizes are defined with.
double roundHalfAway(double value) {
    return std::round(value);
}

// The one place where usable sizes become Scalars; if either side is refused there is no extent at
// all.
std::optional<BoundTextUsableExtent> extent(double width, double height) {
    const std::optional<Scalar> w = Scalar::make(width);
    const std::optional<Scalar> h = Scalar::make(height);
    if (!w || !h)
        return std::nullopt;
    return BoundTextUsableExtent{*w, *h};
}

enum class Horizontal { left, center, right };
enum class Vertical { top, middle, bottom };

// Any other stored alignment text aligns like left and top.
Horizontal horizontal(const TextAlign& align) {
    switch (align.kind()) {
    case TextAlign::Kind::right:
        return Horizontal::right;
    case TextAlign::Kind::center:
        return Horizontal::center;
    case TextAlign::Kind::left:
    case TextAlign::Kind::other:
        return Horizontal::left;
    }
    return Horizontal::left;
}

Vertical vertical(const VerticalAlign& align) {
    switch (align.kind()) {
    case VerticalAlign::Kind::bottom:
        return Vertical::bottom;
    case VerticalAlign::Kind::middle:
        return Vertical::middle;
    case VerticalAlign::Kind::top:
    case VerticalAlign::Kind::other:
        return Vertical::top;
    }
    return Vertical::top;
}

// Labels of bent arrows stay around their own centre: the arrow's points do not say where along the path
// the label belongs, and a stored document already shows it somewhere. A label of unchanged size keeps its
// origin to the bit.
std::optional<BoundTextPlacement> centredPlacement(const BoundTextLabel& label) {
    if (!label.frame)
        return std::nullopt;
    // Half the size difference moves the origin, so the centre stays put: a label at x 10 growing
    // from 40 to 60 wide has spare width -20 and moves to x 0, with its centre still at 30. Equal
    // sizes give a spare of zero.
    const double spareWidth = label.frame->width().value() - label.size.width().value();
    const double spareHeight = label.frame->height().value() - label.size.height().value();
    const std::optional<Point> origin = Point::make(label.frame->minX().value() + spareWidth * 0.5,
                                                    label.frame->minY().value() + spareHeight * 0.5);
    if (!origin)
        return std::nullopt;
    return BoundTextPlacement{*origin, Angle::zero()};
}

std::optional<BoundTextPlacement> arrowPlacement(const BoundTextContainer& container,
                                                 const BoundTextLabel& label) {
    // Only a straight arrow with exactly two points has a midpoint that surely lies on it; any
    // other count falls back to the label's own frame.
    if (container.localPoints.size() != 2)
        return centredPlacement(label);
    const Point p0 = container.localPoints[0];
    const Point p1 = container.localPoints[1];
    const double x = container.frame.minX().value();
    const double y = container.frame.minY().value();
    const double lw = label.size.width().value();
    const double lh = label.size.height().value();
    // The points are relative to the frame origin, which is added afterwards. With the frame at x
    // 100, points at 0 and 200 and a label 60 wide, the middle is 200 and the label starts at 170.
    const double sumX = p0.x.value() + p1.x.value();
    const double midX = sumX * 0.5;
    const double halfWidth = lw * 0.5;
    const double shiftedX = x + midX;
    const double originX = shiftedX - halfWidth;
    const double sumY = p0.y.value() + p1.y.value();
    const double midY = sumY * 0.5;
    const double halfHeight = lh * 0.5;
    const double shiftedY = y + midY;
    const double originY = shiftedY - halfHeight;
    const std::optional<Point> origin = Point::make(originX, originY);
    if (!origin)
        return std::nullopt;
    // The angle is zero whatever the arrow's own angle is, so its label stays upright.
    return BoundTextPlacement{*origin, Angle::zero()};
}

} // namespace

namespace BoundTextGeometry {

std::optional<BoundTextUsableExtent> usableExtent(const BoundTextContainer& container,
                                                  const BoundTextLabel& label) {
    const double w = container.frame.width().value();
    const double h = container.frame.height().value();
    switch (container.kind) {
    case BoundTextContainerKind::rectangle:
    case BoundTextContainerKind::triangle:
    case BoundTextContainerKind::line:
        return extent(w - paddingPerDimension, h - paddingPerDimension);
    // The largest box inscribed in an ellipse has sides of the half axes times the root of two. A
    // width of 100 gives 70.71, rounded to 71, less 10 for padding: 61.
    case BoundTextContainerKind::ellipse: {
        const double halfWidth = w * 0.5;
        const double halfHeight = h * 0.5;
        const double spanX = halfWidth * squareRootOfTwo();
        const double spanY = halfHeight * squareRootOfTwo();
        return extent(roundHalfAway(spanX) - paddingPerDimension, roundHalfAway(spanY) - paddingPerDimension);
    }
    // The inscribed box takes half of each side: a width of 100 leaves 50, less 10 for padding:
    // 40.
    case BoundTextContainerKind::diamond: {
        const double halfWidth = w * 0.5;
        const double halfHeight = h * 0.5;
        return extent(roundHalfAway(halfWidth) - paddingPerDimension,
                      roundHalfAway(halfHeight) - paddingPerDimension);
    }
    case BoundTextContainerKind::arrow: {
        // The width is the larger of a share of the frame and a minimum that grows with the font.
        // At font size 20 the minimum is 220, so a frame 100 wide gives 220 and one 400 wide gives
        // 280.
        const double byFrame = arrowWidthRatio * w;
        const double byFont = arrowWidthPerFontUnit * label.fontSize.value();
        const double width = byFrame > byFont ? byFrame : byFont;
        // The frame's height counts only above the threshold: 81 is used as it is, while at 80 or
        // less the label's own height is taken.
        const double height = h - arrowHeightThreshold > 0 ? h : label.size.height().value();
        return extent(width, height);
    }
    }
    return std::nullopt;
}

std::optional<BoundTextContentBox> contentBox(const BoundTextContainer& container,
                                              const BoundTextLabel& label) {
    if (container.kind == BoundTextContainerKind::arrow)
        return std::nullopt;
    const std::optional<BoundTextUsableExtent> usable = usableExtent(container, label);
    if (!usable)
        return std::nullopt;
    const double w = container.frame.width().value();
    const double h = container.frame.height().value();
    double dx = padding;
    double dy = padding;
    switch (container.kind) {
    // These keep the plain padding as their inset; arrows have already returned above.
    case BoundTextContainerKind::rectangle:
    case BoundTextContainerKind::triangle:
    case BoundTextContainerKind::line:
    case BoundTextContainerKind::arrow:
        break;
    case BoundTextContainerKind::ellipse: {
        // The inset to the inscribed box is the half axis times one minus half the root of two.
        // For a width of 100 that is about 14.64, plus 5 for padding: 19.64. It is not rounded,
        // whereas the usable width is.
        const double half = squareRootOfTwo() * 0.5;
        const double k = 1 - half;
        const double halfWidth = w * 0.5;
        const double halfHeight = h * 0.5;
        const double insetX = halfWidth * k;
        const double insetY = halfHeight * k;
        dx = insetX + padding;
        dy = insetY + padding;
        break;
    }
    case BoundTextContainerKind::diamond: {
        // A quarter of each side leads to the inscribed box: a width of 100 gives 25 plus 5, and
        // the usable 40 then spans 30 to 70.
        const double quarterWidth = w * 0.25;
        const double quarterHeight = h * 0.25;
        dx = quarterWidth + padding;
        dy = quarterHeight + padding;
        break;
    }
    }
    const std::optional<Point> origin =
        Point::make(container.frame.minX().value() + dx, container.frame.minY().value() + dy);
    if (!origin)
        return std::nullopt;
    return BoundTextContentBox{*origin, *usable};
}

std::optional<BoundTextPlacement> placement(const BoundTextContainer& container,
                                            const BoundTextLabel& label) {
    if (container.kind == BoundTextContainerKind::arrow)
        return arrowPlacement(container, label);
    const std::optional<BoundTextContentBox> box = contentBox(container, label);
    if (!box)
        return std::nullopt;
    const double bx = box->origin.x.value();
    const double by = box->origin.y.value();
    const double uw = box->usable.width.value();
    const double uh = box->usable.height.value();
    const double lw = label.size.width().value();
    const double lh = label.size.height().value();

    double px = bx;
    switch (horizontal(label.textAlign)) {
    case Horizontal::right: {
        // With the box at 5, a usable width of 90 and a label 30 wide, the room is 60 and the
        // label starts at 65. A label wider than the box has negative room and sticks out on the
        // left.
        const double room = uw - lw;
        px = bx + room;
        break;
    }
    case Horizontal::center: {
        const double halfRoom = uw * 0.5;
        const double halfLabel = lw * 0.5;
        const double offset = halfRoom - halfLabel;
        px = bx + offset;
        break;
    }
    case Horizontal::left:
        break;
    }
    double py = by;
    switch (vertical(label.verticalAlign)) {
    case Vertical::bottom: {
        const double room = uh - lh;
        py = by + room;
        break;
    }
    case Vertical::middle: {
        const double halfRoom = uh * 0.5;
        const double halfLabel = lh * 0.5;
        const double offset = halfRoom - halfLabel;
        py = by + offset;
        break;
    }
    case Vertical::top:
        break;
    }
    const std::optional<Point> aligned = Point::make(px, py);
    if (!aligned)
        return std::nullopt;
    // Without rotation the aligned point is returned as computed, free of the rounding a turn
    // would add.
    if (container.angle.radians().value() == 0)
        return BoundTextPlacement{*aligned, container.angle};

    // The label turns with its container about the centre of the content box.
    const std::optional<Point> pivot = Point::make(bx + uw * 0.5, by + uh * 0.5);
    if (!pivot)
        return std::nullopt;
    const double halfWidth = lw * 0.5;
    const double halfHeight = lh * 0.5;
    // The centre is turned rather than the corner, because the result is an unrotated frame plus
    // an angle. With the pivot at (50, 50) and a turn of 180 degrees, the centre of a 40 by 10
    // label moves from (50, 20) to (50, 80), so its origin is (30, 75).
    const std::optional<Point> labelCenter = Point::make(halfWidth + px, halfHeight + py);
    if (!labelCenter)
        return std::nullopt;
    const std::optional<AffineTransform2D> rotation = AffineTransform2D::rotation(container.angle, *pivot);
    if (!rotation)
        return std::nullopt;
    const std::optional<Point> turned = rotation->apply(*labelCenter);
    if (!turned)
        return std::nullopt;
    const std::optional<Point> origin =
        Point::make(turned->x.value() - halfWidth, turned->y.value() - halfHeight);
    if (!origin)
        return std::nullopt;
    return BoundTextPlacement{*origin, container.angle};
}

std::optional<Rect> followedFrame(Rect frame, const BoundTextContainer& former,
                                  const BoundTextContainer& current) {
    // Only frame and angle are compared: a change of kind or points alone leaves the label's frame
    // exactly as it was.
    if (former.frame == current.frame && former.angle == current.angle)
        return frame;
    const std::optional<Point> center = frame.center();
    const std::optional<Point> formerCenter = former.frame.center();
    const std::optional<Point> currentCenter = current.frame.center();
    if (!center || !formerCenter || !currentCenter)
        return std::nullopt;
    // The order matters: the former turn is undone about the former centre, the offset is scaled
    // along the upright sides, and the current turn is applied about the current centre. Scaling
    // while still turned would mix width with height.
    const std::optional<AffineTransform2D> unturn =
        AffineTransform2D::rotation(former.angle.negated(), *formerCenter);
    const std::optional<AffineTransform2D> turn = AffineTransform2D::rotation(current.angle, *currentCenter);
    if (!unturn || !turn)
        return std::nullopt;
    const std::optional<Point> upright = unturn->apply(*center);
    if (!upright)
        return std::nullopt;
    // Keeps the label's centre at the same relative spot. If it was 20 right of the centre of a
    // container 100 wide, it is 40 right once the width is 200. A former side of zero has no
    // ratio, so the offset stays unscaled.
    const auto scaled = [](double offset, Scalar formerSide, Scalar currentSide) {
        return formerSide.value() > 0 ? offset * (currentSide.value() / formerSide.value()) : offset;
    };
    const double dx =
        scaled(upright->x.value() - formerCenter->x.value(), former.frame.width(), current.frame.width());
    const double dy =
        scaled(upright->y.value() - formerCenter->y.value(), former.frame.height(), current.frame.height());
    const std::optional<Point> moved =
        Point::make(currentCenter->x.value() + dx, currentCenter->y.value() + dy);
    if (!moved)
        return std::nullopt;
    const std::optional<Point> turned = turn->apply(*moved);
    if (!turned)
        return std::nullopt;
    // The frame is shifted by the movement of its centre and keeps its size; only its position
    // follows the container.
    return Rect::make(frame.minX().value() + (turned->x.value() - center->x.value()),
                      frame.minY().value() + (turned->y.value() - center->y.value()), frame.width().value(),
                      frame.height().value());
}

std::optional<Scalar> containerDimension(Scalar forLabel, BoundTextContainerKind kind) {
    // Inverts usableExtent for closed shapes, with the label's side rounded up first: 40.2 becomes
    // 41, plus 10 makes 51, and a rectangle of 51 leaves 41 again.
    const double b = std::ceil(forLabel.value()) + paddingPerDimension;
    switch (kind) {
    case BoundTextContainerKind::rectangle:
    case BoundTextContainerKind::triangle:
        return Scalar::make(b);
    case BoundTextContainerKind::ellipse: {
        // A label side of 61 gives 71, divided by the root of two 50.2, doubled and rounded 100,
        // and an ellipse of 100 offers 61 again.
        const double part = b / squareRootOfTwo();
        return Scalar::make(roundHalfAway(part + part));
    }
    case BoundTextContainerKind::diamond:
        // Doubling undoes the halving for diamonds: a label side of 40 gives 50, then 100.
        return Scalar::make(b + b);
    // Lines and arrows get no size from their label.
    case BoundTextContainerKind::line:
    case BoundTextContainerKind::arrow:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace BoundTextGeometry

} // namespace vantiro
