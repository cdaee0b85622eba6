// The draft of one selected element turned by its rotation handle about the centre of its frame: the
// angle at the press plus the angle the pointer swept about that centre, snapped to 15° steps on shift
// (the resulting angle, not the sweep). A pointer on the centre keeps the last angle shown. Labels and
// bound arrows follow through the store's repairs.
#pragma once

#include "DrawEditor/Gestures/GestureDraftProvider.hpp"
#include "DrawGeometry/Angle.hpp"
#include "DrawModel/Values/ElementProviders.hpp"

#include <memory>

namespace vantiro {

class SelectionRotationDraftProvider final : public GestureDraftProvider {
public:
    static constexpr double snapStep = 0.2617993877991494;

    // Not deleted, not locked, not unsupported and not an ink dot.
    static bool canRotate(const Element& element);
    // None for an element that cannot rotate or whose frame has no centre.
    static std::unique_ptr<SelectionRotationDraftProvider> make(ElementState baseline,
                                                                ElementProviders providers);

    const ElementState& baseline() const { return baseline_; }
    Point center() const { return center_; }
    Angle baselineAngle() const { return baselineAngle_; }
    Angle lastAngle() const { return lastAngle_; }

    // The normalised angle for the pointer; becomes the last angle.
    std::expected<Angle, SingleSelectionRotationError> angle(Point origin, Point current,
                                                             GestureModifiers modifiers);

    const std::string& label() const override { return label_; }
    std::vector<GestureTarget> targets() const override;
    std::expected<std::vector<ElementState>, GestureDraftError>
    draft(Point origin, Point current, GestureModifiers modifiers, double timestamp) override;
    std::expected<bool, GestureDraftError> isDegenerate(GestureModifiers, Point, Point) const override {
        return false;
    }

    // Use make.
    SelectionRotationDraftProvider(ElementState baseline, Point center, ElementProviders providers);

private:
    std::string label_ = "Rotate";
    ElementState baseline_;
    Point center_;
    Angle baselineAngle_;
    ElementProviders providers_;
    Angle lastAngle_;
};

} // namespace vantiro
