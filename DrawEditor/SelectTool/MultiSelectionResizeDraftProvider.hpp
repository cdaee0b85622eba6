// The draft of a multi-selection resized by one handle of its common frame: the dragged handle's position
// (snapped to the grid unless command is held) gives two factors about the anchor, every selected element
// is resized from its state at the press, and each bound label follows its container through the
// bound-text layout (its font scaled with a uniform factor), growing a container its text no longer fits.
// Arrows bound to the resized shapes are left to the store's preview repairs.
#pragma once

#include "DrawEditor/BoundText/TextLayoutProducing.hpp"
#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawEditor/Gestures/GridSnapContext.hpp"
#include "DrawEditor/SelectTool/MultiSelectionResizeGeometry.hpp"
#include "DrawEditor/Selection/SelectionHandles.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantiro {

class MultiSelectionResizeDraftProvider final : public GestureDraftProvider {
public:
    // None without an engine, for fewer than two baselines, a deleted, locked or unsupported one, or a frame
    // whose transform or handle position cannot be computed. Of the labels only texts naming a container are
    // kept, keyed by it.
    static std::unique_ptr<MultiSelectionResizeDraftProvider>
    make(std::vector<ElementState> baselines, const std::vector<ElementState>& boundLabels,
         ElementGeometry geometry, SelectionBoxHandleKind handle, ElementProviders providers,
         std::shared_ptr<const TextLayoutProducing> engine, GridSnapContext snapContext);

    const std::vector<ElementState>& baselines() const { return baselines_; }
    const std::unordered_map<ElementID, ElementState>& boundLabels() const { return boundLabels_; }
    const ElementGeometry& geometry() const { return geometry_; }
    SelectionBoxHandleKind handle() const { return handle_; }
    Point grabScenePoint() const { return grabScenePoint_; }
    const MultiSelectionMinimumScales& minimumScales() const { return minimumScales_; }
    // The labels of the baselines that own one, in baseline order.
    std::vector<ElementState> boundLabelBaselines() const;

    const std::string& label() const override { return label_; }
    std::vector<GestureTarget> targets() const override;
    std::expected<std::vector<ElementState>, GestureDraftError>
    draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) override;
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers, Point, Point) const override {
        return false;
    }

    // Use make.
    MultiSelectionResizeDraftProvider(std::vector<ElementState> baselines,
                                      std::unordered_map<ElementID, ElementState> boundLabels,
                                      ElementGeometry geometry, SelectionBoxHandleKind handle,
                                      ElementProviders providers,
                                      std::shared_ptr<const TextLayoutProducing> engine, Point grabScenePoint,
                                      MultiSelectionMinimumScales minimumScales, GridSnapContext snapContext);

private:
    std::string label_ = "Resize";
    std::vector<ElementState> baselines_;
    std::unordered_map<ElementID, ElementState> boundLabels_;
    ElementGeometry geometry_;
    SelectionBoxHandleKind handle_;
    ElementProviders providers_;
    std::shared_ptr<const TextLayoutProducing> engine_;
    Point grabScenePoint_;
    MultiSelectionMinimumScales minimumScales_;
    GridSnapContext snapContext_;
};

} // namespace vantiro
