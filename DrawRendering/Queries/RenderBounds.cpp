#include "DrawRendering/Queries/RenderBounds.hpp"

#include <array>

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

std::optional<Rect> pathBounds(const RenderPathPrimitive& primitive, const AffineTransform2D& transform) {
    const std::optional<GeometryPath> mapped = primitive.path.applying(transform);
    if (!mapped)
        return std::nullopt;
    return expandedByHalf(mapped->controlPointBounds(), primitive.stroke ? primitive.stroke->width : 0);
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
    std::optional<Rect> bounds;
    for (const RenderPrimitive& primitive : primitives) {
        const std::optional<Rect> own = primitiveBounds(primitive, transform);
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
