/*
 * Computes the axis-aligned scene box of an element from its frame, angle and kind. The kind picks
 * a set of local points (frame corners, triangle vertices, line points or ink samples), an
 * ElementTransform built from frame and angle maps them to the scene, and SceneBox keeps their
 * extremes. A line's box is then widened by its arrowheads, while an unsupported element just
 * reports its stored box. No state outlives a call, and a point or size that cannot be represented
 * comes back as an error, not as a clipped box.
 */
#include "DrawModel/Element/Bounds/ElementBounds.hpp"

#include "DrawGeometry/ElementTransform.hpp"
#include "DrawGeometry/Finite.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>

namespace vantiro {

namespace {

using Failure = std::unexpected<ElementBoundsError>;
// Holds only the error, so it converts to an expected of whatever value type the returning
// function has.
constexpr Failure invalid{ElementBoundsError::invalidDerivedGeometry};

// Maps local points to the scene one at a time and keeps their box, so that bounding a long stroke
// allocates nothing. The box is the one Rect::boundingPoints gives for the mapped points.
class SceneBox {
public:
    // The matrix is copied, so the box does not depend on the transform staying alive.
    explicit SceneBox(const ElementTransform& transform) : toWorld_(transform.localToWorldTransform) {}

    // False when the point cannot be mapped to the scene.
    bool add(Point local) {
        // A point that cannot be mapped leaves the extremes as they were; the callers give up on
        // the whole box at the first false.
        const std::optional<Point> world = toWorld_.apply(local);
        if (!world)
            return false;
        const double x = world->x.value();
        const double y = world->y.value();
        // The first point sets all four extremes. Merging it with the initial zeros would pull the
        // box to the scene origin: points (10, 10) and (20, 30) must give a 10 by 20 box at (10,
        // 10), not a 20 by 30 box at (0, 0).
        if (empty_) {
            minX_ = maxX_ = x;
            minY_ = maxY_ = y;
            empty_ = false;
            return true;
        }
        minX_ = std::min(minX_, x);
        minY_ = std::min(minY_, y);
        maxX_ = std::max(maxX_, x);
        maxY_ = std::max(maxY_, y);
        return true;
    }

    std::expected<Rect, ElementBoundsError> rect() const {
        // No points means no box, so an empty line or stroke is an error and not a zero-sized
        // rectangle at the origin.
        if (empty_)
            return invalid;
        // Two finite extremes can still lie too far apart for a double: -1e308 and 1e308 differ by
        // infinity. Hence the sizes are tested as well as the points.
        const double width = maxX_ - minX_;
        if (!Finite::isFinite(width))
            return invalid;
        const double height = maxY_ - minY_;
        if (!Finite::isFinite(height))
            return invalid;
        const std::optional<Rect> box = Rect::make(minX_, minY_, width, height);
        if (!box)
            return invalid;
        return *box;
    }

private:
    AffineTransform2D toWorld_;
    // While this is true the four extremes below are placeholders and must not be read.
    bool empty_ = true;
    double minX_ = 0.0;
    double minY_ = 0.0;
    double maxX_ = 0.0;
    double maxY_ = 0.0;
};

// Turns an absent transform into the error, so that callers can pass it on with VANTIRO_TRY.
std::expected<ElementTransform, ElementBoundsError> transformOf(Rect frame, Angle angle) {
    const std::optional<ElementTransform> transform = ElementTransform::make(frame, angle);
    if (!transform)
        return invalid;
    return *transform;
}

std::expected<Rect, ElementBoundsError> boxOf(std::span<const Point> localPoints,
                                              const ElementTransform& transform) {
    SceneBox box(transform);
    for (const Point& point : localPoints)
        if (!box.add(point))
            return invalid;
    return box.rect();
}

// Grows the bounds by the local box of one arrowhead, rotated with the element. A degenerate arrowhead
// adds nothing.
std::expected<Rect, ElementBoundsError> withArrowhead(Rect bounds, const Arrowhead& arrowhead,
                                                      std::optional<ArrowheadDirection> direction,
                                                      Scalar strokeWidth, const ElementTransform& transform) {
    // A line whose points all coincide has no direction at that end, so it keeps the box it had.
    if (!direction)
        return bounds;
    // Two outcomes are kept apart here: an error ends the whole computation, while an absent
    // outline only means there is nothing to add.
    const std::optional<GeometryPath> outline = VANTIRO_TRY(
        ElementBounds::makeArrowheadPoints(arrowhead, direction->tip, direction->from, strokeWidth));
    if (!outline)
        return bounds;
    const std::optional<Rect> localBox = outline->controlPointBounds();
    if (!localBox)
        return bounds;
    // The corners of the local box are mapped, not the outline's own points. Under rotation the
    // result can therefore be roomier than the outline: a 10 by 10 box turned by 45 degrees needs
    // about 14.1 by 14.1.
    const std::array<Point, 4> corners = localBox->corners();
    const Rect arrowheadBox = VANTIRO_TRY(boxOf(corners, transform));
    const std::optional<Rect> grown = bounds.unionWith(arrowheadBox);
    if (!grown)
        return invalid;
    return *grown;
}

std::expected<Rect, ElementBoundsError> freeDrawBounds(const FreeDrawElement& freeDraw,
                                                       const ElementGeometry& geometry) {
    const ElementTransform transform = VANTIRO_TRY(transformOf(geometry.frame, geometry.angle));
    // Feeds the box directly because the points sit inside samples inside segments; boxOf would
    // need them gathered in one contiguous list first.
    SceneBox box(transform);
    for (const InkSegment& segment : freeDraw.path().segments)
        for (const InkSample& sample : segment.samples())
            if (!box.add(sample.point()))
                return invalid;
    return box.rect();
}

} // namespace

namespace ElementBounds {

std::expected<std::optional<Rect>, ElementBoundsError> bounds(const Element& element) {
    const ElementGeometry& geometry = element.common().geometry;
    const Rect& frame = geometry.frame;
    // The switch settles the kind, which is why the payload pointers in the cases below are
    // dereferenced without a test.
    const ElementKind& kind = element.kind();
    switch (kind.which()) {
    case ElementKind::Case::rectangle:
    case ElementKind::Case::ellipse:
    case ElementKind::Case::diamond:
    case ElementKind::Case::text: {
        // The curve of an ellipse and the vertices of a diamond play no part: all four are bounded by their
        // frame, rotated when they are.
        if (geometry.angle.radians().value() == 0.0)
            return frame;
        // A 100 by 50 frame given a quarter turn comes out as about 50 by 100.
        const std::array<Point, 4> corners = localFrameCorners(frame.width(), frame.height());
        return VANTIRO_TRY(transformedBounds(corners, frame, geometry.angle));
    }
    case ElementKind::Case::triangle: {
        // The three vertices are mapped instead of the frame corners, which keeps the box of a
        // rotated triangle tight: the two empty top corners do not widen it.
        const std::array<Point, 3> vertices =
            VANTIRO_TRY(makeTriangleVertices(frame.width(), frame.height()));
        return VANTIRO_TRY(transformedBounds(vertices, frame, geometry.angle));
    }
    case ElementKind::Case::linear:
        return VANTIRO_TRY(linearBounds(*kind.asLinear(), geometry, element.common().style.strokeWidth()));
    case ElementKind::Case::freeDraw:
        return VANTIRO_TRY(freeDrawBounds(*kind.asFreeDraw(), geometry));
    case ElementKind::Case::unsupported:
        // Read from the stored object as it stands; the angle is not applied to it.
        return kind.asUnsupported()->bestEffortBounds;
    }
    // Answers for a kind that none of the labels above names.
    return invalid;
}

std::expected<std::array<Point, 3>, ElementBoundsError> triangleVertices(Scalar width, Scalar height) {
    return makeTriangleVertices(width, height);
}

std::expected<Rect, ElementBoundsError> transformedBounds(std::span<const Point> localPoints, Rect frame,
                                                          Angle angle) {
    const ElementTransform transform = VANTIRO_TRY(transformOf(frame, angle));
    return boxOf(localPoints, transform);
}

std::expected<std::array<Point, 3>, ElementBoundsError> makeTriangleVertices(Scalar width, Scalar height) {
    // A width of 80 and a height of 60 give (40, 0), (80, 60) and (0, 60).
    const std::optional<Scalar> halfWidth = Scalar::make(width.value() / 2.0);
    if (!halfWidth)
        return invalid;
    return std::array<Point, 3>{Point{*halfWidth, Scalar::zero()}, Point{width, height},
                                Point{Scalar::zero(), height}};
}

std::array<Point, 4> localFrameCorners(Scalar width, Scalar height) {
    // Only the size goes in. The frame's position comes from the transform later, so adding it
    // here would count it twice.
    return {Point{Scalar::zero(), Scalar::zero()}, Point{width, Scalar::zero()}, Point{width, height},
            Point{Scalar::zero(), height}};
}

std::expected<Rect, ElementBoundsError> linearBounds(const LinearElement& linear,
                                                     const ElementGeometry& geometry, Scalar strokeWidth) {
    const ElementTransform transform = VANTIRO_TRY(transformOf(geometry.frame, geometry.angle));
    const std::span<const Point> points = linear.points();
    // The points come first because the arrowheads can only widen an existing box; an empty list
    // already fails at this step.
    Rect bounds = VANTIRO_TRY(boxOf(points, transform));
    // Each arrowhead is added to the box grown so far, so a line with two heads ends with the
    // union of three boxes.
    if (linear.startArrowhead() && !points.empty())
        bounds = VANTIRO_TRY(withArrowhead(bounds, *linear.startArrowhead(), firstDistinctSegment(points),
                                           strokeWidth, transform));
    if (linear.endArrowhead() && !points.empty())
        bounds = VANTIRO_TRY(withArrowhead(bounds, *linear.endArrowhead(), lastDistinctSegment(points),
                                           strokeWidth, transform));
    return bounds;
}

} // namespace ElementBounds

} // namespace vantiro
