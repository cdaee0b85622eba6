// Every handle of the current selection for one frame of the canvas, in view points: the box of a shape,
// text, ink stroke or multi-selection, or the two endpoint handles of a two-point line or arrow; the
// rotation handle; and the frame outline of a multi-selection. Built from the selection, the committed
// scene and the running gesture's preview, so the handles follow a drag before it commits. The canvas
// paints it and asks it for the handles under the pointer; the selection gesture keeps the one of its
// press and offers its ordered regions to the scene hit test.
#pragma once

#include "DrawEditor/Gestures/PreviewLinkage.hpp"
#include "DrawEditor/Handles/HandleHitRegion.hpp"
#include "DrawEditor/Handles/LinearEndpointHandleLayout.hpp"
#include "DrawEditor/Handles/SelectionBoxHandleLayout.hpp"
#include "DrawEditor/Handles/SelectionGroupFrameOutline.hpp"
#include "DrawEditor/Handles/SelectionRotationHandleLayout.hpp"
#include "DrawEditor/Selection/EditorSelection.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <optional>
#include <unordered_set>
#include <variant>
#include <vector>

namespace vantiro {

// The box, or the endpoints of a line or arrow.
class SelectionPrimaryHandleLayout {
public:
    static SelectionPrimaryHandleLayout box(SelectionBoxHandleLayout layout) {
        return SelectionPrimaryHandleLayout(std::move(layout));
    }
    static SelectionPrimaryHandleLayout linear(LinearEndpointHandleLayout layout) {
        return SelectionPrimaryHandleLayout(std::move(layout));
    }

    const SelectionBoxHandleLayout* boxLayout() const {
        return std::get_if<SelectionBoxHandleLayout>(&value_);
    }
    const LinearEndpointHandleLayout* linearLayout() const {
        return std::get_if<LinearEndpointHandleLayout>(&value_);
    }
    SelectionHandleTarget target() const;
    const ElementGeometry& geometry() const;

    bool operator==(const SelectionPrimaryHandleLayout&) const = default;

private:
    explicit SelectionPrimaryHandleLayout(
        std::variant<SelectionBoxHandleLayout, LinearEndpointHandleLayout> value)
        : value_(std::move(value)) {}

    std::variant<SelectionBoxHandleLayout, LinearEndpointHandleLayout> value_;
};

struct SelectionHandleLayout {
    // The primary's target and geometry when there is a primary, else the rotation handle's.
    SelectionHandleTarget target;
    ElementGeometry geometry;
    std::optional<SelectionPrimaryHandleLayout> primary;
    std::optional<SelectionRotationHandleLayout> rotation;
    // Exactly for a multi-selection.
    std::optional<SelectionGroupFrameOutline> groupFrame;

    // Reads the selection's identifiers and frame basis; none when nothing is selected, when a single
    // element shows no handles, or when a step of a multi-selection's frame fails.
    static std::optional<SelectionHandleLayout> make(const EditorSelection& selection,
                                                     const SceneSnapshot& snapshot,
                                                     const std::optional<GesturePreview>& preview,
                                                     const ViewportTransform& transform);
    // The same from the selection's live elements as SelectedElementStates::of gives them, for a caller
    // that has them already, with the live scene (read only for a selected bound arrow's anchors).
    static std::optional<SelectionHandleLayout> make(const EditorSelection& selection,
                                                     const std::vector<Element>& selectedStates,
                                                     const PreviewLinkage& live,
                                                     const ViewportTransform& transform);
    // None when both parts are absent.
    static std::optional<SelectionHandleLayout> make(std::optional<SelectionPrimaryHandleLayout> primary,
                                                     std::optional<SelectionRotationHandleLayout> rotation,
                                                     std::optional<SelectionGroupFrameOutline> groupFrame);

    // The live selected elements, the preview's states in place of committed ones, in the order of the
    // selection outlines.
    static std::vector<Element> selectedElementStates(const SceneSnapshot& snapshot,
                                                      const std::unordered_set<ElementID>& selection,
                                                      const std::optional<GesturePreview>& preview);
    static std::optional<Element> singleSelectedState(const SceneSnapshot& snapshot,
                                                      const std::unordered_set<ElementID>& selection,
                                                      const std::optional<GesturePreview>& preview);
    // The element whose own handles a single selection shows: its endpoints, else its box.
    static std::optional<ElementID> primaryElementID(const SceneSnapshot& snapshot,
                                                     const std::unordered_set<ElementID>& selection,
                                                     const std::optional<GesturePreview>& preview);
    static std::optional<ElementID> endpointElementID(const SceneSnapshot& snapshot,
                                                      const std::unordered_set<ElementID>& selection,
                                                      const std::optional<GesturePreview>& preview);
    static std::optional<ElementID> boxElementID(const SceneSnapshot& snapshot,
                                                 const std::unordered_set<ElementID>& selection,
                                                 const std::optional<GesturePreview>& preview);

    // The handles under the view point, best first: painted handles (the rotation handle within its
    // radius, corner squares, line endpoints) by distance, then the invisible side bands by distance.
    std::vector<OrderedHandleHit> rankedHits(Point atView) const;
    // The same, reduced to the regions; the first decides a press or the hover cursor.
    std::vector<HandleHitRegion> orderedHits(Point atView) const;
    // Every region, hit or not: the box's squares and bands or the line's endpoints, then the rotation
    // handle's square.
    std::vector<HandleHitRegion> hitRegions() const;

    const SelectionBoxHandleLayout* boxLayout() const { return primary ? primary->boxLayout() : nullptr; }
    const LinearEndpointHandleLayout* linearLayout() const {
        return primary ? primary->linearLayout() : nullptr;
    }

    bool operator==(const SelectionHandleLayout&) const = default;
};

} // namespace vantiro
