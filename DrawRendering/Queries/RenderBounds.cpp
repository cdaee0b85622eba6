#include "DrawRendering/Queries/RenderBounds.hpp"

#include <array>
#include <cstddef>
#include <limits>
#include <variant>

namespace vantiro {

namespace RenderBounds {
namespace {

std::optional<Rect> expandedByHalf(std::optional<Rect> bounds, double width) {
    if (!bounds)
        return std::nullopt;
    const std::optional<Scalar> half = Scalar::make(width / 2);
    if (!half)
        return std::nullopt;
    return bounds->expanded(*half);
}

bool isTranslation(const AffineTransform2D& transform) {
    return transform.m11.value() == 1 && transform.m22.value() == 1 && transform.m12.value() == 0 &&
           transform.m21.value() == 0;
}

// The box of a path's mapped control points under a pure translation (every unrotated element), from the
// extremes of its own: adding the offset is monotone, so the mapped extremes are the smallest and largest
// mapped coordinates. Each point maps to the very value apply gives it (x times 1 plus y times 0 is x), so
// the box is the same, and one point overflowing makes an extreme overflow. Only the sign of a zero could
// differ from mapping each point: with a zero extreme there is no answer here (the outer optional).
std::optional<std::optional<Rect>> translatedControlPointBounds(const PathControlExtremes& extremes,
                                                                double tx, double ty) {
    if (extremes.isEmpty())
        return std::optional<Rect>(); // no points
    const double lowX = extremes.minX + tx, highX = extremes.maxX + tx;
    const double lowY = extremes.minY + ty, highY = extremes.maxY + ty;
    if (lowX == 0 || highX == 0 || lowY == 0 || highY == 0)
        return std::nullopt;
    const std::optional<Point> low = Point::make(lowX, lowY);
    const std::optional<Point> high = Point::make(highX, highY);
    if (!low || !high)
        return std::optional<Rect>();
    const std::array<Point, 2> corners{*low, *high};
    return std::optional<Rect>(Rect::boundingPoints(corners));
}

PathControlExtremes controlExtremes(const GeometryPath& path) {
    PathControlExtremes extremes;
    // Every command's points, in order, lie in one array.
    for (const Point point : path.commands.points())
        extremes.take(point);
    return extremes;
}

// The box of the path's mapped control points, taken point by point: an ink outline has thousands of
// points, and mapping a whole copy of the path first would cost more than the box itself. Each point is
// mapped as AffineTransform2D::apply maps it, in the same order of operations. With finite coefficients
// and coordinates a step that leaves the finite range leaves its result non-finite, and x - x is NaN
// exactly for a non-finite x: one sum of those, checked at the end, fails exactly where apply would.
// The extremes keep the first of equal coordinates, as the box of the mapped copy did.
// `known`, when given, holds the values of the path's control point extremes.
std::optional<Rect> mappedControlPointBounds(const GeometryPath& path, const AffineTransform2D& transform,
                                             const std::optional<PathControlExtremes>& known = std::nullopt) {
    if (isTranslation(transform)) {
        if (std::optional<std::optional<Rect>> bounds = translatedControlPointBounds(
                known ? *known : controlExtremes(path), transform.tx.value(), transform.ty.value()))
            return *bounds;
    }
    const double m11 = transform.m11.value(), m12 = transform.m12.value();
    const double m21 = transform.m21.value(), m22 = transform.m22.value();
    const double tx = transform.tx.value(), ty = transform.ty.value();
    // Starting from the infinities, the first point replaces them whatever it is.
    const double infinity = std::numeric_limits<double>::infinity();
    std::size_t seen = 0;
    double nonFinite = 0;
    double lowX = infinity, lowY = infinity, highX = -infinity, highY = -infinity;
    const auto take = [&](Point point) {
        const double px = point.x.value();
        const double py = point.y.value();
        const double x = (m11 * px + m21 * py) + tx;
        const double y = (m12 * px + m22 * py) + ty;
        nonFinite += (x - x) + (y - y);
        ++seen;
        lowX = x < lowX ? x : lowX;
        lowY = y < lowY ? y : lowY;
        highX = highX < x ? x : highX;
        highY = highY < y ? y : highY;
    };
    for (const Point point : path.commands.points())
        take(point);
    if (seen == 0 || nonFinite != 0)
        return std::nullopt;
    const std::optional<Point> low = Point::make(lowX, lowY);
    const std::optional<Point> high = Point::make(highX, highY);
    if (!low || !high)
        return std::nullopt;
    const std::array<Point, 2> extremes{*low, *high};
    return Rect::boundingPoints(extremes);
}

std::optional<Rect> pathBounds(const RenderPathPrimitive& primitive, const AffineTransform2D& transform,
                               const std::optional<PathControlExtremes>& known = std::nullopt) {
    return expandedByHalf(mappedControlPointBounds(primitive.path, transform, known),
                          primitive.stroke ? primitive.stroke->width : 0);
}

std::optional<Rect> textBounds(const RenderTextPrimitive& primitive, const AffineTransform2D& transform) {
    const std::optional<Rect> frame = transformedBounds(primitive.frame, transform);
    if (!frame || !primitive.layout || !primitive.layout->inkBounds)
        return frame;
    const std::optional<Rect> ink = transformedBounds(*primitive.layout->inkBounds, transform);
    return ink ? frame->unionWith(*ink) : frame;
}

} // namespace

std::optional<Rect> visualBounds(std::span<const RenderPrimitive> primitives,
                                 const AffineTransform2D& transform) {
    return visualBounds(primitives, transform, {});
}

std::optional<Rect> visualBounds(std::span<const RenderPrimitive> primitives,
                                 const AffineTransform2D& transform,
                                 std::span<const std::optional<PathControlExtremes>> knownExtremes) {
    std::optional<Rect> bounds;
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const RenderPrimitive& primitive = primitives[i];
        const RenderPathPrimitive* path = primitive.asPath();
        const std::optional<Rect> own = path != nullptr && i < knownExtremes.size()
                                            ? pathBounds(*path, transform, knownExtremes[i])
                                            : primitiveBounds(primitive, transform);
        if (!own)
            return std::nullopt;
        bounds = bounds ? bounds->unionWith(*own) : own;
        if (!bounds)
            return std::nullopt;
    }
    return bounds;
}

std::optional<Rect> contentBounds(const RenderScene& scene) {
    std::optional<Rect> bounds;
    for (const RenderElement& element : scene.elements) {
        if (!element.visualBounds)
            continue;
        bounds = bounds ? bounds->unionWith(*element.visualBounds) : element.visualBounds;
        if (!bounds)
            return std::nullopt;
    }
    return bounds;
}

std::optional<Rect> primitiveBounds(const RenderPrimitive& primitive, const AffineTransform2D& transform) {
    if (const RenderPathPrimitive* path = primitive.asPath())
        return pathBounds(*path, transform);
    if (const RenderTextPrimitive* text = primitive.asText())
        return textBounds(*text, transform);
    const RenderPlaceholderPrimitive& placeholder = *primitive.asPlaceholder();
    return expandedByHalf(transformedBounds(placeholder.frame, transform), placeholder.outline.width);
}

std::optional<Rect> transformedBounds(Rect rect, const AffineTransform2D& transform) {
    std::array<Point, 4> corners = rect.corners();
    for (Point& corner : corners) {
        const std::optional<Point> mapped = transform.apply(corner);
        if (!mapped)
            return std::nullopt;
        corner = *mapped;
    }
    return Rect::boundingPoints(corners);
}

} // namespace RenderBounds

} // namespace vantiro
