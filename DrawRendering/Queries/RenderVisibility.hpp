// What of a primitive can be seen, for the queries that treat the invisible as absent: a fill painted in
// a colour with some alpha (the canvas background paint does not count), a stroke with some alpha, text
// whose colour and opacity are both above 0.
#pragma once

#include "DrawRendering/Scene/RenderPrimitive.hpp"

namespace vantiro {

namespace RenderVisibility {
inline bool hasVisibleFill(const RenderPathPrimitive& primitive) {
    if (!primitive.fill)
        return false;
    const RenderColor* color = primitive.fill->paint.asColor();
    return color != nullptr && color->isVisible();
}

inline bool hasVisibleStroke(const RenderPathPrimitive& primitive) {
    return primitive.stroke && primitive.stroke->color.isVisible();
}

inline bool isVisible(const RenderTextPrimitive& primitive) {
    return primitive.color.alpha > 0 && primitive.opacity > 0;
}
} // namespace RenderVisibility

} // namespace vantiro
