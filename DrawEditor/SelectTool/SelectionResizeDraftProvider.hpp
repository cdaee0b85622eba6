// The draft of one selected element resized by a box handle: the handle follows the pointer's movement
// (grid-snapped unless command is held), the opposite side stays fixed in the scene, and a frame dragged
// through that side turns over with the handle acting as its mirror image (effectiveHandle, which the
// cursor follows). A shape's label is laid out again in the new frame, growing the shape back when it no
// longer fits; a standalone text scales its font or rewraps. Bound arrows follow through the store.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextResizeAnchor.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <memory>
#include <optional>

namespace vantiro {

class SelectionResizeDraftProvider final : public GestureDraftProvider {
public:
    // The grab point is the handle's place on the baseline frame; none when it cannot be computed. Whether
    // the element may be resized at all is the caller's question.
    static std::unique_ptr<SelectionResizeDraftProvider>
    make(ElementState baseline, std::optional<ElementState> boundLabel, SelectionBoxHandleKind handle,
         ElementProviders providers, std::shared_ptr<const TextLayoutProducing> engine,
         GridSnapContext snapContext);

    const ElementState& baseline() const { return baseline_; }
    const std::optional<ElementState>& boundLabel() const { return boundLabel_; }
    SelectionBoxHandleKind handle() const { return handle_; }
    // The handle as it acts after the last successful draft.
    SelectionBoxHandleKind effectiveHandle() const { return effectiveHandle_; }
    Point grabScenePoint() const { return grabScenePoint_; }

    const std::string& label() const override { return label_; }
    std::vector<GestureTarget> targets() const override;
    std::expected<std::vector<ElementState>, GestureDraftError>
    draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) override;
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers, Point, Point) const override {
        return false;
    }

    // Use make.
    SelectionResizeDraftProvider(ElementState baseline, std::optional<ElementState> boundLabel,
                                 SelectionBoxHandleKind handle, ElementProviders providers,
                                 std::shared_ptr<const TextLayoutProducing> engine, Point grabScenePoint,
                                 GridSnapContext snapContext);

private:
    std::expected<std::vector<ElementState>, GestureDraftError> textDraft(Point pointer,
                                                                          GestureModifiers modifiers);
    std::expected<std::vector<ElementState>, GestureDraftError>
    relayoutBoundLabel(const ElementState& label, const Element& container,
                       BoundTextResizeAnchor anchor) const;

    std::string label_ = "Resize";
    ElementState baseline_;
    std::optional<ElementState> boundLabel_;
    SelectionBoxHandleKind handle_;
    SelectionBoxHandleKind effectiveHandle_;
    ElementProviders providers_;
    std::shared_ptr<const TextLayoutProducing> engine_;
    Point grabScenePoint_;
    GridSnapContext snapContext_;
};

} // namespace vantiro
