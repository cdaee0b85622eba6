/*
 * Connects target resolution with the scene data that arrow gestures read. A press point goes
 * through a fresh resolver to become a start binding, a preview is merged into a copy of the
 * snapshot, and an arrow's bindings are turned into anchor positions. Nothing here changes the
 * snapshot it is given, and no state is kept between calls.
 */
#include "DrawEditor/Gestures/ArrowBindingDraftContext.hpp"

#include "DrawEditor/Gestures/ArrowTargetResolver.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"

#include <vector>

namespace vantiro {

ElementBinding ArrowBindingDraftContext::binding(const ArrowTargetState& state) {
    return ElementBinding{state.target,     std::nullopt,        std::nullopt,
                          state.fixedPoint, OpenString{"orbit"}, JSONObject()};
}

std::optional<ElementBinding> ArrowBindingDraftContext::startBinding(Point at, double timestamp,
                                                                     GestureModifiers modifiers) const {
    // The resolver needs the point in both spaces, so a point that cannot be mapped to the view
    // gives no binding.
    const std::optional<Point> viewPoint = transform.sceneToView(at);
    if (!viewPoint)
        return std::nullopt;
    const ArrowTargetResolution step =
        ArrowTargetResolver{}.resolve(at, *viewPoint, timestamp, modifiers, snapshot, transform);
    if (!step.state)
        return std::nullopt;
    return binding(*step.state);
}

// With snapshot A, B and preview states B1, C, B2, where B1 and B2 share B's id, the result is A,
// B2, C: the last state of an id supplies the content.
SceneSnapshot ArrowBindingDraftContext::overlay(const SceneSnapshot& snapshot,
                                                const std::optional<GesturePreview>& preview) {
    if (!preview || preview->states.empty())
        return snapshot;
    // The map points into the preview's states, which must stay unchanged until the merge is done.
    std::unordered_map<ElementID, const Element*> pending;
    for (const ElementState& state : preview->states)
        pending.insert_or_assign(state.element.id(), &state.element);
    std::vector<Element> elements;
    elements.reserve(snapshot.elements.size() + pending.size());
    for (const Element& element : snapshot.elements) {
        const auto found = pending.find(element.id());
        if (found == pending.end()) {
            elements.push_back(element);
            continue;
        }
        elements.push_back(*found->second);
        // Erasing marks the state as placed, so the second pass appends only elements that the
        // snapshot lacks.
        pending.erase(found);
    }
    // Walks the states and not the map, whose order is unspecified. The erase below keeps a
    // repeated id from being appended twice.
    for (const ElementState& state : preview->states) {
        const auto found = pending.find(state.element.id());
        if (found == pending.end())
            continue;
        elements.push_back(*found->second);
        pending.erase(found);
    }
    SceneSnapshot overlaid = snapshot;
    overlaid.elements = ElementList(std::move(elements));
    return overlaid;
}

namespace {

template <LinkageScene Linkage>
std::unordered_map<LinearEndpoint, Point> anchorLocations(const Element& arrow, const Linkage& linkage) {
    std::unordered_map<LinearEndpoint, Point> locations;
    for (const ArrowTerminal& terminal : ArrowBindingLink::terminals(arrow, linkage)) {
        // An end whose anchor cannot be located is left out, so callers must expect a map with one
        // end or none.
        if (std::optional<Point> location = ArrowBindingGeometry::fixedPointLocation(terminal))
            locations.insert_or_assign(terminal.endpoint, *location);
    }
    return locations;
}

} // namespace

std::unordered_map<LinearEndpoint, Point>
ArrowBindingDraftContext::boundAnchorLocations(const Element& arrow, const SceneSnapshot& snapshot) {
    // The temporary linkage lasts until the call returns, and the result holds points by value, so
    // nothing refers back to it.
    return anchorLocations(arrow, SnapshotLinkage(snapshot));
}

std::unordered_map<LinearEndpoint, Point>
ArrowBindingDraftContext::boundAnchorLocations(const Element& arrow, const SceneLinkage& live) {
    return anchorLocations(arrow, live);
}

} // namespace vantiro
