// The endpoint handles of the one selected two-point line or arrow: where the two squares sit in view
// points (a bound end at its binding's anchor on the shape, following a shape that is being moved), which
// of them a view point hits, and the scene positions an endpoint drag starts from. The selection handle
// layout embeds it as the primary layout of such an element; the overlay draws its handles.
#pragma once

#include "DrawEditor/Handles/HandleHitRegion.hpp"
#include "DrawEditor/Handles/LinearEndpointEditingResult.hpp"
#include "DrawEditor/Handles/LinearEndpointHandle.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vantiro {

struct LinearEndpointHandleLayout {
    ElementID elementID;
    // The element as drawn: the preview's state while a gesture runs.
    ElementGeometry geometry;
    // The element's own two points in the scene, never the anchors.
    LinearEndpointEditingResult sceneEndpoints;
    // The start handle, then the end handle.
    std::vector<LinearEndpointHandle> handles;

    // Live, unlocked, a line or arrow, exactly two points.
    static bool isEndpointEditable(const Element& element);
    // The two points through the element's transform; none for an element that is not endpoint-editable.
    static std::optional<LinearEndpointEditingResult> sceneEndpointsOf(const Element& element);
    // As sceneEndpointsOf, with the named end moved to its binding anchor in the snapshot when it is
    // validly bound there: a drag of a bound end starts where its handle is drawn.
    static std::optional<LinearEndpointEditingResult>
    dragBaseline(const Element& element, LinearEndpoint endpoint, const SceneSnapshot* snapshot);

    // The layout of the selection when it is exactly one endpoint-editable element; the preview's states
    // take the place of committed elements, and anchors follow shapes the preview moves.
    static std::optional<LinearEndpointHandleLayout> make(const SceneSnapshot& snapshot,
                                                          const std::optional<GesturePreview>& preview,
                                                          const std::unordered_set<ElementID>& selection,
                                                          const ViewportTransform& transform);

    // The scene endpoints and the two handles of a two-point line; an end with an anchor shows its handle
    // there. None when the line has not exactly two points or a step is not finite.
    static std::optional<std::pair<LinearEndpointEditingResult, std::vector<LinearEndpointHandle>>>
    handlesFor(const LinearElement& line, const ElementGeometry& geometry,
               const std::unordered_map<LinearEndpoint, Point>& anchors, const ViewportTransform& transform);

    std::optional<LinearEndpointHandle> handle(LinearEndpoint endpoint) const;

    // One region per handle, in handle order: linearStart, then linearEnd.
    std::vector<HandleHitRegion> hitRegions() const;
    // The handles whose square holds the view point (edges included, no tolerance), nearest centre first;
    // at equal distance the later handle, the end, comes first.
    std::vector<OrderedHandleHit> orderedHits(Point atView) const;
    std::vector<HandleHitRegion> hitRegions(Point atView) const;

    bool operator==(const LinearEndpointHandleLayout&) const = default;
};

} // namespace vantiro
