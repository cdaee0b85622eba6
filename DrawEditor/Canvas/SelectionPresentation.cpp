#include "DrawEditor/Canvas/SelectionPresentation.hpp"

#include "DrawEditor/Handles/LinearEndpointHandleLayout.hpp"
#include "DrawEditor/Handles/SelectionHandleLayout.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"

#include <unordered_map>

namespace vantiro {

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
    std::vector<Element> traced;
    if (selection.size() >= 2) {
        traced = SelectionHandleLayout::selectedElementStates(snapshot, selection, preview);
    } else if (std::optional<Element> single =
                   SelectionHandleLayout::singleSelectedState(snapshot, selection, preview);
               single && LinearEndpointHandleLayout::isEndpointEditable(*single)) {
        traced.push_back(std::move(*single));
    }

    SelectionPresentation presentation;
    if (!traced.empty()) {
        std::unordered_map<ElementID, const Element*> previewed;
        if (preview)
            for (const ElementState& state : preview->states)
                previewed.try_emplace(state.element.id(), &state.element);
        BoundLabels labels(snapshot);
        presentation.traces.reserve(traced.size());
        for (const Element& element : traced) {
            std::optional<Rect> labelFrame;
            if (const auto override = labelOverrides.find(element.id()); override != labelOverrides.end()) {
                labelFrame = override->second.frame;
            } else if (std::optional<Element> label = labels.boundText(element)) {
                const auto live = previewed.find(label->id());
                const Element& liveLabel = live != previewed.end() ? *live->second : *label;
                if (!liveLabel.common().isDeleted)
                    labelFrame = liveLabel.common().geometry.frame;
            }
            std::optional<SelectionTrace> trace;
            if (traces != nullptr) {
                if (const std::optional<RenderPathTrace>& kept = traces->trace(element, labelFrame))
                    trace = SelectionTrace::make(*kept, transform);
            } else {
                trace = SelectionTrace::make(element, labelFrame, transform);
            }
            if (trace)
                presentation.traces.push_back(std::move(*trace));
        }
    }
    if (traces != nullptr)
        traces->endPass();
    if (selection.size() == 1) {
        presentation.outlines = selectionOutlines(selection, snapshot, preview);
        if (const std::optional<ElementID> shown =
                SelectionHandleLayout::primaryElementID(snapshot, selection, preview))
            std::erase_if(presentation.outlines,
                          [&](const SelectionOutline& outline) { return outline.id == *shown; });
    }
    return presentation;
}

std::optional<std::array<Point, 4>> viewFrameCorners(const ElementGeometry& geometry,
                                                     const ViewportTransform& transform) {
    const std::optional<std::array<Point, 4>> corners = orientedFrameCorners(geometry);
    if (!corners)
        return std::nullopt;
    std::array<Point, 4> view;
    for (std::size_t index = 0; index < 4; ++index) {
        const std::optional<Point> mapped = transform.sceneToView((*corners)[index]);
        if (!mapped)
            return std::nullopt;
        view[index] = *mapped;
    }
    return view;
}

} // namespace vantiro
