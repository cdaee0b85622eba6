// How a selection looks on the canvas: which elements get a plain frame outline and which a trace of their
// drawn shape. Two or more selected elements are traced (the handle frame shows the selection); a single
// one gets an outline unless its own handles show, and a trace only when it is a two-point line or arrow
// whose endpoints can be edited. The canvas projection caches it; the interaction layer paints it.
#pragma once

#include "DrawEditor/Canvas/CommittedBoundLabel.hpp"
#include "DrawEditor/Canvas/SelectionTrace.hpp"
#include "DrawEditor/Canvas/SelectionTraceCache.hpp"
#include "DrawEditor/Selection/SelectionOutlines.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawRendering/Labels/BoundLabelIndex.hpp"

#include <array>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

struct SelectionPresentation {
    std::vector<SelectionOutline> outlines;
    std::vector<SelectionTrace> traces;

    static const SelectionPresentation& empty();
    // `labelOverrides` gives the live label of a container whose label is being edited.
    // `traces`, when given, keeps the scene-space traces between calls.
    static SelectionPresentation make(const SceneSnapshot& snapshot,
                                      const std::optional<GesturePreview>& preview,
                                      const std::unordered_set<ElementID>& selection,
                                      const ViewportTransform& transform, const BoundLabelMap& labelOverrides,
                                      SelectionTraceCache* traces = nullptr);
    // The same from the selection's live elements as SelectedElementStates::of gives them and the
    // containers' committed labels, for a caller that keeps both.
    static SelectionPresentation make(const std::unordered_set<ElementID>& selection,
                                      const std::vector<Element>& selectedStates,
                                      const std::optional<GesturePreview>& preview,
                                      const ViewportTransform& transform, const BoundLabelMap& labelOverrides,
                                      const CommittedBoundLabel& boundText, SelectionTraceCache* traces);

    bool operator==(const SelectionPresentation&) const = default;
};

// The frame's four oriented corners in view points; none when a step is not finite.
std::optional<std::array<Point, 4>> viewFrameCorners(const ElementGeometry& geometry,
                                                     const ViewportTransform& transform);

} // namespace vantiro
