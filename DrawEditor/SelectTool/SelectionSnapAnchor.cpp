/*
 * Picks the point of a selection that grid snapping will hold on to. Each element offers its
 * candidate points in scene coordinates, and one pass over all elements keeps the candidate with
 * the smallest key of distance, preference, stacking and candidate order. The result depends only
 * on the arguments, so it can be fixed once at the press.
 */
#include "DrawEditor/SelectTool/SelectionSnapAnchor.hpp"

#include "DrawEditor/Handles/LinearEndpointHandleLayout.hpp"
#include "DrawGeometry/ElementTransform.hpp"

#include <cmath>
#include <tuple>

namespace vantiro {

std::vector<std::pair<SelectionSnapAnchor::Candidate, Point>>
SelectionSnapAnchor::candidates(const Element& element) {
    std::vector<std::pair<Candidate, Point>> found;
    // When the endpoints cannot be computed, control falls through to the frame corners instead of
    // giving up on the element.
    if (LinearEndpointHandleLayout::isEndpointEditable(element)) {
        if (const std::optional<LinearEndpointEditingResult> ends =
                LinearEndpointHandleLayout::sceneEndpointsOf(element)) {
            found.emplace_back(LinearEndpoint::start, ends->start);
            found.emplace_back(LinearEndpoint::end, ends->end);
            return found;
        }
    }
    const ElementGeometry& geometry = element.common().geometry;
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return found;
    const double width = geometry.frame.width().value();
    const double height = geometry.frame.height().value();
    // Corners are in the element's local space, with the frame's top left at (0, 0); toWorld then
    // applies the frame's place and angle. The order matters, as it settles ties within one
    // element.
    const std::pair<SelectionBoxHandleKind, std::pair<double, double>> corners[] = {
        {SelectionBoxHandleKind::topLeft, {0.0, 0.0}},
        {SelectionBoxHandleKind::topRight, {width, 0.0}},
        {SelectionBoxHandleKind::bottomRight, {width, height}},
        {SelectionBoxHandleKind::bottomLeft, {0.0, height}},
    };
    for (const auto& [kind, local] : corners) {
        const std::optional<Point> localPoint = Point::make(local.first, local.second);
        if (!localPoint)
            continue;
        if (const std::optional<Point> world = transform->toWorld(*localPoint))
            found.emplace_back(kind, *world);
    }
    return found;
}

std::optional<SelectionSnapAnchor> SelectionSnapAnchor::resolve(const std::vector<ElementState>& states,
                                                                const std::optional<ElementID>& preferring,
                                                                Point near) {
    using Key = std::tuple<double, int, std::int64_t, std::size_t>;
    std::optional<Key> bestKey;
    std::optional<SelectionSnapAnchor> best;
    for (const ElementState& state : states) {
        const int preference = preferring && state.element.id() == *preferring ? 0 : 1;
        std::size_t index = 0;
        for (const auto& [candidate, point] : candidates(state.element)) {
            const double dx = point.x.value() - near.x.value();
            const double dy = point.y.value() - near.y.value();
            const double squared = dx * dx + dy * dy;
            // Taken before the finite check, so a skipped candidate still uses up its index.
            const std::size_t candidateIndex = index++;
            if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(squared))
                continue;
            // Tuples compare field by field, and the smallest wins. If two elements share a
            // corner, the squared distances are equal and preference 0 beats 1; if neither is
            // preferred, position 5 beats position 2 because -5 is less than -2.
            const Key key{squared, preference, -state.position, candidateIndex};
            if (bestKey && !(key < *bestKey))
                continue;
            bestKey = key;
            best = SelectionSnapAnchor{state.element.id(), candidate, point};
        }
    }
    return best;
}

} // namespace vantiro
