/*
 * Builds an element's forward and backward maps together from its frame and angle, then only
 * applies them. If a half size, a turn or a composition fails, neither map is returned.
 */
#include "DrawGeometry/ElementTransform.hpp"

#include "Platform/Expected.hpp"

#include <initializer_list>

namespace vantiro {

namespace {
// Folds the steps left to right, so the first listed acts first on a point. The list must not be
// empty, because the first step is read without a test.
std::optional<AffineTransform2D> chain(std::initializer_list<AffineTransform2D> steps) {
    auto it = steps.begin();
    std::optional<AffineTransform2D> result = *it;
    for (++it; it != steps.end(); ++it) {
        result = result->concatenating(*it);
        if (!result)
            return std::nullopt;
    }
    return result;
}
} // namespace

std::optional<ElementTransform> ElementTransform::make(Rect frame, Angle angle) {
    const auto halfWidth = frame.width().multiplied(Scalar::constant(0.5));
    if (!halfWidth)
        return std::nullopt;
    const auto halfHeight = frame.height().multiplied(Scalar::constant(0.5));
    if (!halfHeight)
        return std::nullopt;
    // For a 100 by 50 frame at (10, 20), the local centre (50, 25) goes to (0, 0), is unmoved by
    // the turn, returns to (50, 25) and lands at (60, 45) whatever the angle.
    const Scalar x = frame.minX();
    const Scalar y = frame.minY();
    const auto turn = AffineTransform2D::rotation(angle);
    if (!turn)
        return std::nullopt;
    const auto turnBack = AffineTransform2D::rotation(angle.negated());
    if (!turnBack)
        return std::nullopt;
    const auto negate = [](Scalar value) { return VANTIRO_MUST(Scalar::make(-value.value())); };

    // The reverse map is built from the reverse steps rather than by inversion, so it exists whenever the
    // forward map does.
    const auto localToWorld = chain({
        AffineTransform2D::translation(negate(*halfWidth), negate(*halfHeight)),
        *turn,
        AffineTransform2D::translation(*halfWidth, *halfHeight),
        AffineTransform2D::translation(x, y),
    });
    if (!localToWorld)
        return std::nullopt;
    // Undoes the forward steps last to first: (60, 45) goes to (50, 25), then (0, 0), and ends at
    // (50, 25). Change both lists together, or toLocal stops reversing toWorld.
    const auto worldToLocal = chain({
        AffineTransform2D::translation(negate(x), negate(y)),
        AffineTransform2D::translation(negate(*halfWidth), negate(*halfHeight)),
        *turnBack,
        AffineTransform2D::translation(*halfWidth, *halfHeight),
    });
    if (!worldToLocal)
        return std::nullopt;
    return ElementTransform{*localToWorld, *worldToLocal};
}

std::optional<Point> ElementTransform::toWorld(Point local) const {
    return localToWorldTransform.apply(local);
}

std::optional<Point> ElementTransform::toLocal(Point world) const {
    return worldToLocalTransform.apply(world);
}

} // namespace vantiro
