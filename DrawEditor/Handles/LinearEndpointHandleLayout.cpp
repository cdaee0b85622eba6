/*
 * Turns one selected two-point line into two handle squares and finds which of them a press hits.
 * The path runs from the live element through its transform to scene points, swaps in a binding
 * anchor where there is one, and converts to view points. Hit testing then works on the stored
 * handles alone, so a layout has to be made again after the scene, preview or viewport changes.
 * Any step that cannot be computed gives no layout rather than a partial one.
 */
#include "DrawEditor/Handles/LinearEndpointHandleLayout.hpp"

#include "DrawEditor/Gestures/ArrowBindingDraftContext.hpp"
#include "DrawGeometry/ElementTransform.hpp"

#include <algorithm>
#include <cmath>

namespace vantiro {

namespace {

// The single test for endpoint editing, shared by the public queries and make so that they agree.
// The returned pointer is not owned, so the element must outlive its use.
const LinearElement* editableLine(const Element& element) {
    const ElementCommon& common = element.common();
    if (common.isDeleted || common.locked)
        return nullptr;
    const LinearElement* line = element.kind().asLinear();
    if (line == nullptr || line->points().size() != 2)
        return nullptr;
    return line;
}

std::optional<LinearEndpointEditingResult> endpointScenePoints(const LinearElement& line,
                                                               const ElementGeometry& geometry) {
    // Checked again because handlesFor takes a line directly, without going through editableLine,
    // and the indexing below needs both points.
    if (line.points().size() != 2)
        return std::nullopt;
    const std::optional<ElementTransform> transform = ElementTransform::make(geometry.frame, geometry.angle);
    if (!transform)
        return std::nullopt;
    // The stored points are local to the element; the transform built from its frame and angle
    // places them in the scene.
    const std::optional<Point> start = transform->toWorld(line.points()[0]);
    const std::optional<Point> end = transform->toWorld(line.points()[1]);
    if (!start || !end)
        return std::nullopt;
    return LinearEndpointEditingResult{*start, *end};
}

// The live state of the element: a preview state wins over the committed element.
const Element* liveElement(const ElementID& id, const SceneSnapshot& snapshot,
                           const std::optional<GesturePreview>& preview) {
    if (preview) {
        // A deleted or locked preview state is returned as well. make then rejects it through
        // editableLine, so the handles disappear instead of falling back to the committed element.
        for (const ElementState& state : preview->states)
            if (state.element.id() == id)
                return &state.element;
    }
    for (const Element& element : snapshot.elements)
        if (element.id() == id)
            return &element;
    return nullptr;
}

} // namespace

bool LinearEndpointHandleLayout::isEndpointEditable(const Element& element) {
    return editableLine(element) != nullptr;
}

std::optional<LinearEndpointEditingResult>
LinearEndpointHandleLayout::sceneEndpointsOf(const Element& element) {
    const LinearElement* line = editableLine(element);
    if (line == nullptr)
        return std::nullopt;
    return endpointScenePoints(*line, element.common().geometry);
}

std::optional<LinearEndpointEditingResult>
LinearEndpointHandleLayout::dragBaseline(const Element& element, LinearEndpoint endpoint,
                                         const SceneSnapshot* snapshot) {
    std::optional<LinearEndpointEditingResult> baseline = sceneEndpointsOf(element);
    // Without a snapshot no binding can be looked up, so the stored ends are the answer.
    if (!baseline || snapshot == nullptr)
        return baseline;
    const auto anchors = ArrowBindingDraftContext::boundAnchorLocations(element, *snapshot);
    const auto anchor = anchors.find(endpoint);
    // An unbound end keeps its stored position. Only the named end is ever replaced; the opposite
    // one stays at its stored point even when it is bound.
    if (anchor == anchors.end())
        return baseline;
    (endpoint == LinearEndpoint::end ? baseline->end : baseline->start) = anchor->second;
    return baseline;
}

std::optional<LinearEndpointHandleLayout>
LinearEndpointHandleLayout::make(const SceneSnapshot& snapshot, const std::optional<GesturePreview>& preview,
                                 const std::unordered_set<ElementID>& selection,
                                 const ViewportTransform& transform) {
    if (selection.size() != 1)
        return std::nullopt;
    const Element* element = liveElement(*selection.begin(), snapshot, preview);
    if (element == nullptr)
        return std::nullopt;
    const LinearElement* line = editableLine(*element);
    if (line == nullptr)
        return std::nullopt;
    // Anchors are computed against the scene with the preview laid over it, so a bound handle
    // follows a shape in mid-drag. Using the plain snapshot would leave it at the committed
    // position.
    const auto anchors = ArrowBindingDraftContext::boundAnchorLocations(
        *element, ArrowBindingDraftContext::overlay(snapshot, preview));
    auto placed = handlesFor(*line, element->common().geometry, anchors, transform);
    if (!placed)
        return std::nullopt;
    return LinearEndpointHandleLayout{element->id(), element->common().geometry, placed->first,
                                      std::move(placed->second)};
}

std::optional<std::pair<LinearEndpointEditingResult, std::vector<LinearEndpointHandle>>>
LinearEndpointHandleLayout::handlesFor(const LinearElement& line, const ElementGeometry& geometry,
                                       const std::unordered_map<LinearEndpoint, Point>& anchors,
                                       const ViewportTransform& transform) {
    const std::optional<LinearEndpointEditingResult> scene = endpointScenePoints(line, geometry);
    if (!scene)
        return std::nullopt;
    std::vector<LinearEndpointHandle> handles;
    handles.reserve(2);
    // The order of this loop becomes the order of the handles, which the tie-break in orderedHits
    // relies on.
    for (const LinearEndpoint endpoint : allLinearEndpoints) {
        const auto anchor = anchors.find(endpoint);
        const bool isBound = anchor != anchors.end();
        // The anchor changes only where the handle is drawn; the scene endpoints returned beside
        // it keep the stored points.
        const Point position = isBound ? anchor->second : scene->point(endpoint);
        const std::optional<Point> viewCenter = transform.sceneToView(position);
        // One end that cannot be placed drops both, so a line never shows a single handle.
        if (!viewCenter)
            return std::nullopt;
        std::optional<LinearEndpointHandle> handle =
            LinearEndpointHandle::centered(endpoint, *viewCenter, isBound);
        if (!handle)
            return std::nullopt;
        handles.push_back(*handle);
    }
    return std::pair{*scene, std::move(handles)};
}

std::optional<LinearEndpointHandle> LinearEndpointHandleLayout::handle(LinearEndpoint endpoint) const {
    for (const LinearEndpointHandle& candidate : handles)
        if (candidate.endpoint == endpoint)
            return candidate;
    // Possible only when the handles vector was filled by hand without this end, as it is a public
    // member.
    return std::nullopt;
}

std::vector<HandleHitRegion> LinearEndpointHandleLayout::hitRegions() const {
    std::vector<HandleHitRegion> regions;
    regions.reserve(handles.size());
    // Regions keep the same indices as handles, which orderedHits needs to look up a region for
    // each hit.
    for (const LinearEndpointHandle& candidate : handles)
        regions.push_back(HandleHitRegion{SelectionHandleTarget::element(elementID),
                                          candidate.endpoint == LinearEndpoint::start
                                              ? SelectionHandleKind::linearStart
                                              : SelectionHandleKind::linearEnd,
                                          candidate.viewFrame});
    return regions;
}

std::vector<OrderedHandleHit> LinearEndpointHandleLayout::orderedHits(Point atView) const {
    // Remembers the position in handles, which serves both to break ties and to find the matching
    // region after sorting.
    struct Kept {
        std::size_t index;
        double distance;
    };
    const double x = atView.x.value();
    const double y = atView.y.value();
    std::vector<Kept> kept;
    for (std::size_t index = 0; index < handles.size(); ++index) {
        const Rect& frame = handles[index].viewFrame;
        // The frame decides whether a handle is hit; the distance to its centre only ranks the
        // hits. A corner press about 5.7 points away therefore still counts, although half the
        // side is 4.
        if (frame.minX().value() <= x && x <= frame.maxX().value() && frame.minY().value() <= y &&
            y <= frame.maxY().value())
            kept.push_back({index, std::hypot(x - handles[index].viewCenter.x.value(),
                                              y - handles[index].viewCenter.y.value())});
    }
    // On a short line the squares overlap. With the start at (10, 10) and the end at (14, 10), a
    // press at (12, 10) is 2 from both, so the higher index wins and the end comes first.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.index > b.index;
    });
    const std::vector<HandleHitRegion> regions = hitRegions();
    std::vector<OrderedHandleHit> hits;
    hits.reserve(kept.size());
    for (const Kept& hit : kept)
        hits.push_back(OrderedHandleHit{regions[hit.index], hit.distance, true});
    return hits;
}

std::vector<HandleHitRegion> LinearEndpointHandleLayout::hitRegions(Point atView) const {
    std::vector<HandleHitRegion> regions;
    // Keeps the ranking of orderedHits and drops the distances. Moving the regions out is fine
    // because the vector of hits is a temporary that lives just for this loop.
    for (OrderedHandleHit& hit : orderedHits(atView))
        regions.push_back(std::move(hit.region));
    return regions;
}

} // namespace vantiro
