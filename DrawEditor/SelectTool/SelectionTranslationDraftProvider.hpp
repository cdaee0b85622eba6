// The draft of a selection dragged by its body: the selected elements moved ("Move"), or copies of them
// moved while the originals stay ("Duplicate", option held when the drag started). The snap anchor, not
// the pointer, lands on the grid unless command is held. An arrow moved without the shape it is bound to
// keeps an end's binding only while that end, moved by half the displacement, still lies on the shape.
// Labels of moved containers and arrows bound to moved shapes follow through the store's repairs.
#pragma once

#include "DrawEditor/Actions/SelectionEditPlanner.hpp"
#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawEditor/SelectTool/SelectionSnapAnchor.hpp"
#include "DrawGeometry/Vector.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <array>
#include <optional>
#include <unordered_set>
#include <variant>
#include <vector>

namespace vantiro {

class SelectionTranslationDraftProvider final : public GestureDraftProvider {
public:
    // The committed states of the moved elements, or the planned copies.
    using Content = std::variant<std::vector<ElementState>, std::vector<PlannedElementCopy>>;

    // A move: the snapshot decides the arrows' bindings; the dragged IDs are the states'.
    static SelectionTranslationDraftProvider move(std::vector<ElementState> states,
                                                  ElementProviders providers,
                                                  std::optional<SelectionSnapAnchor> anchor,
                                                  GridSnapContext snapContext, SceneSnapshot snapshot);
    // A duplicate: no snapshot, nothing rebinds.
    static SelectionTranslationDraftProvider duplicate(std::vector<PlannedElementCopy> copies,
                                                       ElementProviders providers,
                                                       std::optional<SelectionSnapAnchor> anchor,
                                                       GridSnapContext snapContext);

    const Content& content() const { return content_; }
    const std::optional<SelectionSnapAnchor>& anchor() const { return anchor_; }
    const GridSnapContext& snapContext() const { return snapContext_; }
    const std::unordered_set<ElementID>& draggedIDs() const { return draggedIDs_; }
    // What the drag writes, in content order: the moved IDs or the copies' new IDs.
    std::vector<ElementID> contentIDs() const;

    // The raw displacement, or the one that puts the anchor on the grid.
    std::expected<Vector, GestureDraftError> displacement(GestureModifiers modifiers, Point origin,
                                                          Point current) const;
    // The end's binding after the move: kept unless its target stays behind and the binding point,
    // moved by half the displacement, is no longer on that target.
    std::optional<ElementBinding> retainedBinding(const std::optional<ElementBinding>& binding,
                                                  const std::optional<Element>& target,
                                                  Vector displacement) const;

    const std::string& label() const override { return label_; }
    std::vector<GestureTarget> targets() const override;
    std::expected<std::vector<ElementState>, GestureDraftError>
    draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) override;
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers, Point, Point) const override {
        return false;
    }

private:
    // Per content entry of a move that is an arrow: the bound targets of its two ends in the snapshot.
    struct ArrowEnds {
        std::array<std::optional<Element>, 2> targets;
    };

    SelectionTranslationDraftProvider(std::string label, Content content, ElementProviders providers,
                                      std::optional<SelectionSnapAnchor> anchor, GridSnapContext snapContext,
                                      std::optional<SceneSnapshot> snapshot,
                                      std::unordered_set<ElementID> draggedIDs);
    std::expected<Element, GestureDraftError> rebindingArrow(const Element& moved, const ArrowEnds& ends,
                                                             Vector displacement) const;

    std::string label_;
    Content content_;
    ElementProviders providers_;
    std::optional<SelectionSnapAnchor> anchor_;
    GridSnapContext snapContext_;
    std::optional<SceneSnapshot> snapshot_;
    std::unordered_set<ElementID> draggedIDs_;
    // Resolved once at construction: the bound targets never change during the drag.
    std::vector<std::optional<ArrowEnds>> arrowEnds_;
};

} // namespace vantiro
