// What a gesture that may bind an arrow end works against: the committed scene taken when the gesture
// started, searched for targets, and the scene/view mapping of that moment. It turns resolved targets
// into the bindings drafts store ({target, fixed point, mode "orbit"}, no focus, no gap); the store's
// gesture pipeline writes the targets' back-references and moves the bound ends onto their outlines.
#pragma once

#include "DrawEditor/Gestures/ArrowTargetState.hpp"
#include "DrawEditor/Gestures/GestureModifiers.hpp"
#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawGeometry/Point.hpp"
#include "DrawModel/EditorStore/Gestures/GesturePreview.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"
#include "DrawModel/Relationships/SceneLinkage.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <optional>
#include <unordered_map>

namespace vantiro {

struct ArrowBindingDraftContext {
    SceneSnapshot snapshot;
    ViewportTransform transform;

    static ElementBinding binding(const ArrowTargetState& state);

    // The start binding of a new arrow pressed at the point: the topmost bindable element under it, always
    // at its centre (a fresh resolver has neither speed nor dwell); none with command held.
    std::optional<ElementBinding> startBinding(Point at, double timestamp, GestureModifiers modifiers) const;

    // The snapshot as the preview shows it: states replace the elements they name in place, elements the
    // snapshot lacks follow in preview order.
    static SceneSnapshot overlay(const SceneSnapshot& snapshot, const std::optional<GesturePreview>& preview);

    // Where each validly bound end's fixed point lies on its target.
    static std::unordered_map<LinearEndpoint, Point> boundAnchorLocations(const Element& arrow,
                                                                          const SceneSnapshot& snapshot);
    // The same in a live scene read through its linkage.
    static std::unordered_map<LinearEndpoint, Point> boundAnchorLocations(const Element& arrow,
                                                                          const SceneLinkage& live);
};

} // namespace vantiro
