// The draft of one endpoint of a selected two-point line or arrow dragged with the select tool: only that
// end moves (grid-snapped unless bound or command is held, turned about the other end in 15° steps on shift
// when unbound); an arrow's dragged end rebinds to the shape under the pointer or unbinds over empty canvas
// while the other end keeps its binding, and the arrow's label is laid out again for the moved arrow. Every
// draft starts from the positions captured at the press, the bound dragged end from its anchor.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Gestures/ArrowBindingDraftContext.hpp"
#include "DrawEditor/Gestures/ArrowTargetResolver.hpp"
#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawEditor/Handles/LinearEndpointEditingResult.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/Element/Records/LinearEndpoint.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <memory>
#include <optional>
#include <string>

namespace vantiro {

class LinearEndpointDraftProvider final : public GestureDraftProvider, public ArrowBindingResolving {
public:
    // The resolver is seeded with the other end's binding, so a drag onto the shape that end is precisely
    // bound to binds precisely at once.
    LinearEndpointDraftProvider(std::string label, ElementState baseline, LinearEndpoint endpoint,
                                std::optional<ElementState> boundLabel, ElementProviders providers,
                                std::shared_ptr<const TextLayoutProducing> engine,
                                LinearEndpointEditingResult baselineEndpoints, GridSnapContext snapContext,
                                std::optional<ArrowBindingDraftContext> bindingContext,
                                std::optional<ElementBinding> oppositeBinding);

    // The provider of a drag of one end of the committed element: "Edit Arrow" or "Edit Line", the drag
    // baseline and bound label in the snapshot, the other end's committed binding. None without an engine,
    // or unless the element is in the snapshot and endpoint-editable.
    static std::unique_ptr<LinearEndpointDraftProvider>
    make(const ElementID& elementID, LinearEndpoint endpoint, const SceneSnapshot& snapshot,
         ElementProviders providers, std::shared_ptr<const TextLayoutProducing> engine,
         GridSnapContext snapContext, std::optional<ArrowBindingDraftContext> bindingContext);

    const ElementState& baseline() const { return baseline_; }
    LinearEndpoint endpoint() const { return endpoint_; }
    const std::optional<ElementState>& boundLabel() const { return boundLabel_; }
    const LinearEndpointEditingResult& baselineEndpoints() const { return baselineEndpoints_; }
    const std::optional<ElementBinding>& oppositeBinding() const { return oppositeBinding_; }
    const ArrowTargetResolver& resolver() const { return resolver_; }

    const std::optional<ArrowTargetState>& arrowTargetState() const override { return arrowTargetState_; }

    const std::string& label() const override { return label_; }
    std::vector<GestureTarget> targets() const override;
    std::expected<std::vector<ElementState>, GestureDraftError>
    draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) override;
    // Any movement past the threshold edits.
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers, Point, Point) const override {
        return false;
    }

    // One resolver step for the dragged end moved by the delta; none without a binding context.
    std::optional<ArrowTargetState> resolveTarget(Vector delta, double timestamp, GestureModifiers modifiers);
    // The step's target, stored as the published one, as a binding.
    std::optional<ElementBinding> resolveBinding(Vector delta, double timestamp, GestureModifiers modifiers);
    // The delta after grid snapping of the dragged end; unchanged for a bound end or with command held.
    std::expected<Vector, GestureDraftError> snappedDelta(Vector delta, GestureModifiers modifiers,
                                                          bool isBound) const;
    // The moved arrow's state, and its label's laid out again for it (re-placed when that fails).
    std::expected<std::vector<ElementState>, GestureDraftError> statesWithLabel(const Element& arrow) const;

private:
    std::string label_;
    ElementState baseline_;
    LinearEndpoint endpoint_;
    std::optional<ElementState> boundLabel_;
    ElementProviders providers_;
    std::shared_ptr<const TextLayoutProducing> engine_;
    LinearEndpointEditingResult baselineEndpoints_;
    GridSnapContext snapContext_;
    std::optional<ArrowBindingDraftContext> bindingContext_;
    ArrowTargetResolver resolver_;
    std::optional<ArrowTargetState> arrowTargetState_;
    std::optional<ElementBinding> oppositeBinding_;
};

} // namespace vantiro
