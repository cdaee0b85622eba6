/*
 * Turns a selection into what the canvas paints for it: traces in view space, or one plain
 * scene-space outline. The snapshot overload gathers the live states and a committed-label lookup,
 * then hands over to the second overload, which does the work. That one picks the elements to
 * trace, finds each one's current label frame, and builds the traces directly or through the
 * caller's cache. An element that yields no trace is left out while the others continue.
 */
#include "DrawEditor/Canvas/SelectionPresentation.hpp"

#include "DrawEditor/Handles/LinearEndpointHandleLayout.hpp"
#include "DrawEditor/Handles/SelectedElementStates.hpp"
#include "DrawEditor/Handles/SelectionBoxHandleLayout.hpp"

#include <span>
#include <unordered_map>

namespace vantiro {

// One immutable instance, built on the first call, so the returned reference stays valid between
// calls.
const SelectionPresentation& SelectionPresentation::empty() {
    static const SelectionPresentation none;
    return none;
}

SelectionPresentation SelectionPresentation::make(const SceneSnapshot& snapshot,
                                                  const std::optional<GesturePreview>& preview,
                                                  const std::unordered_set<ElementID>& selection,
                                                  const ViewportTransform& transform,
                                                  const BoundLabelMap& labelOverrides,
                                                  SelectionTraceCache* traces) {
    if (selection.empty())
        return {};
    return make(selection, SelectedElementStates::of(snapshot, selection, preview), preview, transform,
                labelOverrides, CommittedBoundLabelLookup::overSnapshot(snapshot), traces);
}

SelectionPresentation SelectionPresentation::make(
    const std::unordered_set<ElementID>& selection, const std::vector<Element>& selectedStates,
    const std::optional<GesturePreview>& preview, const ViewportTransform& transform,
    const BoundLabelMap& labelOverrides, const CommittedBoundLabel& boundText, SelectionTraceCache* traces) {
    // Checked again because callers holding their own states enter here directly.
    if (selection.empty())
        return {};
    // Two or more selected elements are traced; a single one when its endpoints can be edited.
    const Element* single =
        selection.size() == 1 && selectedStates.size() == 1 ? &selectedStates.front() : nullptr;
    // A view into selectedStates, not a copy. The selection's size decides, not the number of
    // states: two ids with one live state still trace that element and give no outline.
    std::span<const Element> traced;
    if (selection.size() >= 2)
        traced = selectedStates;
    else if (single != nullptr && LinearEndpointHandleLayout::isEndpointEditable(*single))
        traced = std::span<const Element>(single, 1);

    SelectionPresentation presentation;
    if (!traced.empty()) {
        // Points into the preview's states and is filled only once a committed label turns up. The
        // first state wins for a repeated id.
        std::unordered_map<ElementID, const Element*> previewed;
        presentation.traces.reserve(traced.size());
        for (const Element& element : traced) {
            std::optional<Rect> labelFrame;
            // The label being edited takes precedence over both the committed and the previewed
            // one.
            if (const auto override = labelOverrides.find(element.id()); override != labelOverrides.end()) {
                labelFrame = override->second.frame;
            } else if (CommittedBoundLabelLookup::mayHaveBoundLabel(element)) {
                if (std::optional<Element> label = boundText(element)) {
                    if (previewed.empty() && preview)
                        for (const ElementState& state : preview->states)
                            previewed.try_emplace(state.element.id(), &state.element);
                    // A label moved or deleted by the gesture counts as previewed; a deleted one
                    // leaves labelFrame empty, so the trace is built as for an element without a
                    // label.
                    const auto live = previewed.find(label->id());
                    const Element& liveLabel = live != previewed.end() ? *live->second : *label;
                    if (!liveLabel.common().isDeleted)
                        labelFrame = liveLabel.common().geometry.frame;
                }
            }
            std::optional<SelectionTrace> trace;
            if (traces != nullptr) {
                // The kept shape and its scene transform don't involve the viewport, so a pan only
                // needs a new view mapping here. When the cache gives nothing, the element is
                // skipped, with no direct build instead.
                if (const std::optional<SelectionTraceCache::Kept> kept = traces->trace(element, labelFrame))
                    trace = SelectionTrace::make(element.id(), kept->shape, kept->localToScene, transform);
            } else {
                trace = SelectionTrace::make(element, labelFrame, transform);
            }
            if (trace)
                presentation.traces.push_back(std::move(*trace));
        }
    }
    // Ends the pass once after the loop, even when no element was traced.
    if (traces != nullptr)
        traces->endPass();
    // A single selected element's outline, unless its own handles show.
    if (single != nullptr && !LinearEndpointHandleLayout::isEndpointEditable(*single) &&
        !SelectionBoxHandleLayout::supportsBoxHandles(*single))
        presentation.outlines.push_back(SelectionOutline{single->id(), single->common().geometry});
    return presentation;
}

std::optional<std::array<Point, 4>> viewFrameCorners(const ElementGeometry& geometry,
                                                     const ViewportTransform& transform) {
    const std::optional<std::array<Point, 4>> corners = orientedFrameCorners(geometry);
    if (!corners)
        return std::nullopt;
    std::array<Point, 4> view;
    // Corner order is preserved, and one unmappable corner discards all four, so callers never get
    // a partial frame.
    for (std::size_t index = 0; index < 4; ++index) {
        const std::optional<Point> mapped = transform.sceneToView((*corners)[index]);
        if (!mapped)
            return std::nullopt;
        view[index] = *mapped;
    }
    return view;
}

} // namespace vantiro
