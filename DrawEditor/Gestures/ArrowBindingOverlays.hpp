// The two overlays of arrow binding: the hint traced around the candidate target while an end is dragged,
// and the stub of the one selected bound arrow, a line from each bound end to its anchor. The canvas
// projection builds them and the overlay painters draw them; all positions are in view points.
#pragma once

#include "DrawEditor/Gestures/ArrowTargetState.hpp"
#include "DrawEditor/Gestures/PreviewLinkage.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/GeometryPath.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <optional>
#include <unordered_set>
#include <vector>

namespace vantiro {

struct ArrowBindingHint {
    std::vector<GeometryPath> viewPaths;
    Point viewAnchor;
    bool isPrecise = false;

    bool operator==(const ArrowBindingHint&) const = default;
};

struct ArrowBindingStub {
    struct End {
        Point viewTerminal;
        Point viewAnchor;
        // The binding's fixed point is exactly the centre.
        bool isCentred = false;
        // False only when the live drag target already shows this very anchor.
        bool drawsMarker = true;

        bool operator==(const End&) const = default;
    };

    std::vector<End> ends;

    // The stub of the selected bound arrow, one end per validly bound endpoint, start first; nothing
    // unless exactly one element is selected and it has such an end.
    static std::optional<ArrowBindingStub> forSelection(const PreviewLinkage& live,
                                                        const std::unordered_set<ElementID>& selection,
                                                        const ViewportTransform& transform,
                                                        const std::optional<ArrowTargetState>& arrowTarget);
    // The same with the preview laid over a snapshot.
    static std::optional<ArrowBindingStub> forSelection(const SceneSnapshot& snapshot,
                                                        const std::unordered_set<ElementID>& selection,
                                                        const std::optional<GesturePreview>& preview,
                                                        const ViewportTransform& transform,
                                                        const std::optional<ArrowTargetState>& arrowTarget);

    // The live element: the first preview state holding it, else the first snapshot element; nothing when
    // the one found is deleted.
    static std::optional<Element> liveElementState(const ElementID& id, const SceneSnapshot& snapshot,
                                                   const std::optional<GesturePreview>& preview);

    bool operator==(const ArrowBindingStub&) const = default;
};

} // namespace vantiro
