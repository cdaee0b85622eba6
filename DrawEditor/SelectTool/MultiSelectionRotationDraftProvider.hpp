// The draft of a multi-selection turned by its rotation handle: the angle swept about the pivot (the
// centre of the selection's frame at the press) from the press point to the pointer, in 15° steps on
// shift; each element's centre travels on its circle about the pivot and its own angle grows by the same
// amount, sizes and payloads untouched. A pointer exactly on the pivot measures no angle, so the last
// angle stays. Labels and bound arrows follow through the store's preview repairs.
#pragma once

#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawGeometry/Angle.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vantiro {

class MultiSelectionRotationDraftProvider final : public GestureDraftProvider {
public:
    // None for fewer than two baselines, a deleted, locked or unsupported one, or one whose frame has no
    // centre.
    static std::unique_ptr<MultiSelectionRotationDraftProvider>
    make(std::vector<ElementState> baselines, Point center, ElementProviders providers);

    const std::vector<ElementState>& baselines() const { return baselines_; }
    Point center() const { return center_; }
    const std::vector<Point>& baselineCenters() const { return baselineCenters_; }
    Angle lastDelta() const { return lastDelta_; }

    const std::string& label() const override { return label_; }
    std::vector<GestureTarget> targets() const override;
    std::expected<std::vector<ElementState>, GestureDraftError>
    draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) override;
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers, Point, Point) const override {
        return false;
    }

    // The signed angle about the pivot from the press point to the pointer, snapped to 15° on shift;
    // becomes the last delta.
    std::expected<Angle, MultiSelectionRotationError> rotationAngle(Point origin, Point current,
                                                                    GestureModifiers modifiers);
    static std::optional<Point> rotate(Point point, Point about, Angle by);
    std::expected<ElementState, GestureDraftError> rotatedState(const ElementState& state, Point stateCenter,
                                                                Angle by) const;

    // Use make.
    MultiSelectionRotationDraftProvider(std::vector<ElementState> baselines, Point center,
                                        ElementProviders providers, std::vector<Point> baselineCenters);

private:
    std::string label_ = "Rotate";
    std::vector<ElementState> baselines_;
    Point center_;
    ElementProviders providers_;
    std::vector<Point> baselineCenters_;
    Angle lastDelta_ = Angle::zero();
};

} // namespace vantiro
