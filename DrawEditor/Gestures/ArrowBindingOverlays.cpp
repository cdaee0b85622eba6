/*
 * Works out the stub lines for one selected arrow and looks up an element as the preview currently
 * has it. The snapshot overload first lays the preview over the scene and then shares the linkage
 * overload's path. There each terminal is located in the scene, mapped to the view and compared
 * with the live drag target. An end that fails a step is dropped without affecting the other.
 */
#include "DrawEditor/Gestures/ArrowBindingOverlays.hpp"

#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"

namespace vantiro {

std::optional<ArrowBindingStub>
ArrowBindingStub::forSelection(const SceneSnapshot& snapshot, const std::unordered_set<ElementID>& selection,
                               const std::optional<GesturePreview>& preview,
                               const ViewportTransform& transform,
                               const std::optional<ArrowTargetState>& arrowTarget) {
    return forSelection(PreviewLinkage::over(snapshot, preview), selection, transform, arrowTarget);
}

std::optional<ArrowBindingStub>
ArrowBindingStub::forSelection(const PreviewLinkage& live, const std::unordered_set<ElementID>& selection,
                               const ViewportTransform& transform,
                               const std::optional<ArrowTargetState>& arrowTarget) {
    if (selection.size() != 1)
        return std::nullopt;
    const SceneLinkage& linkage = live.linkage();
    // The selection may name an element that the live scene does not hold, in which case there is
    // no stub.
    const Element* arrow = linkage.find(*selection.begin());
    if (!arrow)
        return std::nullopt;
    ArrowBindingStub stub;
    for (const ArrowTerminal& terminal : ArrowBindingLink::terminals(*arrow, linkage)) {
        const std::optional<Point> end = ArrowBindingGeometry::endpointLocation(terminal.endpoint, *arrow);
        const std::optional<Point> anchor = ArrowBindingGeometry::fixedPointLocation(terminal);
        // Both points are needed to draw the line, so one missing point skips this end only.
        if (!end || !anchor)
            continue;
        const std::optional<Point> viewEnd = transform.sceneToView(*end);
        const std::optional<Point> viewAnchor = transform.sceneToView(*anchor);
        if (!viewEnd || !viewAnchor)
            continue;
        const std::optional<Point>& fixedPoint = terminal.binding.fixedPoint;
        // The comparison is exact: a fixed point of (0.5, 0.5001) is not centred.
        const bool isCentred =
            fixedPoint && *fixedPoint == Point{Scalar::constant(0.5), Scalar::constant(0.5)};
        // Target and fixed point must both match exactly. If the drag shows (0.5, 0) on a shape
        // and this end is bound to (1, 0.5) on the same shape, the end still draws its own marker.
        const bool shownByDrag = arrowTarget && fixedPoint &&
                                 arrowTarget->target == terminal.binding.elementID &&
                                 arrowTarget->fixedPoint == *fixedPoint;
        stub.ends.push_back(End{*viewEnd, *viewAnchor, isCentred, !shownByDrag});
    }
    if (stub.ends.empty())
        return std::nullopt;
    return stub;
}

std::optional<Element> ArrowBindingStub::liveElementState(const ElementID& id, const SceneSnapshot& snapshot,
                                                          const std::optional<GesturePreview>& preview) {
    if (preview) {
        for (const ElementState& state : preview->states) {
            if (!(state.element.id() == id))
                continue;
            // A deletion in the preview ends the search. Falling through to the snapshot would
            // bring back the element that the gesture is removing.
            if (state.element.common().isDeleted)
                return std::nullopt;
            return state.element;
        }
    }
    for (const Element& element : snapshot.elements) {
        if (!(element.id() == id))
            continue;
        if (element.common().isDeleted)
            return std::nullopt;
        return element;
    }
    return std::nullopt;
}

} // namespace vantiro
