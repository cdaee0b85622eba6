/*
 * Drafts a closed shape from a drag: the two pointer positions are snapped, turned into a frame
 * and applied to the prototype. Each call of draft runs that whole chain from the stored
 * prototype, so nothing accumulates between pointer moves. Command skips the grid, shift equalises
 * the sides and option grows the shape around its origin. A failed snap or overflowing arithmetic
 * comes back as an error.
 */
#include "DrawEditor/DraftProviders/GenericShapeDraftProvider.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "Platform/Expected.hpp"

#include <cmath>

namespace vantiro {

const std::string& GenericShapeDraftProvider::label() const {
    static const std::array<std::string, 4> labels{"Add Rectangle", "Add Ellipse", "Add Diamond",
                                                   "Add Triangle"};
    // The kind's number is the index, so the labels must follow the order of GenericShapeKind.
    return labels[static_cast<std::size_t>(kind_)];
}

std::vector<GestureTarget> GenericShapeDraftProvider::targets() const {
    return {GestureTarget::insertion(prototype_.id())};
}

std::expected<std::pair<Point, Point>, GridSnapError>
GenericShapeDraftProvider::snappedCorners(GestureModifiers modifiers, Point origin, Point current) const {
    // The corners are both raw or both snapped, and isDegenerate judges the same pair that draft
    // uses.
    if (modifiers.contains(GestureModifiers::command()))
        return std::pair{origin, current};
    const Point snappedOrigin = VANTIRO_TRY(snapContext_.snapped(origin));
    const Point snappedCurrent = VANTIRO_TRY(snapContext_.snapped(current));
    return std::pair{snappedOrigin, snappedCurrent};
}

std::expected<std::pair<double, double>, GenericShapeGeometryError>
GenericShapeDraftProvider::equalSides(double dx, double dy) {
    const double m = std::max(std::fabs(dx), std::fabs(dy));
    if (!std::isfinite(m))
        return std::unexpected(GenericShapeGeometryError::unsafeArithmetic);
    // The larger distance wins and each axis keeps its direction: (30, -50) becomes (50, -50). An
    // axis that did not move counts as positive, so (0, -8) becomes (8, -8).
    return std::pair{dx < 0.0 ? -m : m, dy < 0.0 ? -m : m};
}

std::expected<Rect, GenericShapeGeometryError> GenericShapeDraftProvider::frame(Point origin, Point current,
                                                                                GestureModifiers modifiers) {
    double dx = current.x.value() - origin.x.value();
    double dy = current.y.value() - origin.y.value();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::unexpected(GenericShapeGeometryError::unsafeArithmetic);
    // Shift comes before option so that the doubled sides are equal too. With both held, a drag of
    // (30, -50) from (100, 100) gives x 50, y 150, width 100 and height -100, centred on the
    // origin.
    if (modifiers.contains(GestureModifiers::shift()))
        std::tie(dx, dy) = VANTIRO_TRY(equalSides(dx, dy));
    double x = origin.x.value();
    double y = origin.y.value();
    double width = dx;
    double height = dy;
    if (modifiers.contains(GestureModifiers::option())) {
        x = origin.x.value() - dx;
        y = origin.y.value() - dy;
        width = 2.0 * dx;
        height = 2.0 * dy;
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
            return std::unexpected(GenericShapeGeometryError::unsafeArithmetic);
    }
    const std::optional<Rect> rect = Rect::make(x, y, width, height);
    if (!rect)
        return std::unexpected(GenericShapeGeometryError::unsafeArithmetic);
    return *rect;
}

std::expected<std::vector<ElementState>, GestureDraftError>
GenericShapeDraftProvider::draft(Point origin, Point current, GestureModifiers modifiers, double) {
    const auto [o, c] = VANTIRO_TRY(snappedCorners(modifiers, origin, current));
    const Rect shapeFrame = VANTIRO_TRY(frame(o, c, modifiers));
    Element element = VANTIRO_TRY(ElementEdits::replacingGeometry(
        prototype_, ElementGeometry{shapeFrame, Angle()}, factory_.providers()));
    return std::vector<ElementState>{ElementState{std::move(element), position_}};
}

std::expected<bool, GestureDraftError>
GenericShapeDraftProvider::isDegenerate(GestureModifiers modifiers, Point origin, Point current) const {
    const auto [o, c] = VANTIRO_TRY(snappedCorners(modifiers, origin, current));
    // A pointer that moved is still degenerate when both ends snap to the same point.
    return o == c;
}

bool GenericShapeDraftProvider::isEmptyAtRelease(const std::vector<ElementState>& states) const {
    for (const ElementState& state : states) {
        const Rect& frame = state.element.common().geometry.frame;
        // Catches what isDegenerate lets through: a level drag without shift has distinct corners
        // but height 0. One such state is enough, and an empty list gives false.
        if (frame.width().value() == 0.0 || frame.height().value() == 0.0)
            return true;
    }
    return false;
}

} // namespace vantiro
