/*
 * Joins a knob to its coordinator using the bindings and closures the row supplies. makeView
 * connects the pair, updateView refreshes it after the row's state changes, and dismantleView
 * parts it; the coordinator handles the drag in between.
 */
#include "Vantiro/StyleInspector/StyleOpacitySliderControl.hpp"

namespace vantiro {

std::shared_ptr<StyleOpacitySliderCoordinator> StyleOpacitySliderControl::makeCoordinator() const {
    return std::make_shared<StyleOpacitySliderCoordinator>(value, isMixed, handle, isTracking);
}

void StyleOpacitySliderControl::makeView(StyleOpacitySliderKnob& slider,
                                         StyleOpacitySliderCoordinator& coordinator) const {
    slider.setKnobValue(value.get());
    coordinator.attach(slider);
    slider.setAccessibilityValue(
        StyleOpacitySliderCoordinator::accessibilityValue(isMixed.get(), value.get()));
}

void StyleOpacitySliderControl::updateView(StyleOpacitySliderKnob& slider,
                                           StyleOpacitySliderCoordinator& coordinator) const {
    // Rebinds first, so that the tracking test below works with the row's current closures.
    coordinator.setControl(value, isMixed, handle, isTracking);
    const double bound = value.get();
    if (!coordinator.isTracking() && slider.knobValue() != bound)
        slider.setKnobValue(bound);
    slider.setAccessibilityValue(StyleOpacitySliderCoordinator::accessibilityValue(isMixed.get(), bound));
}

void StyleOpacitySliderControl::dismantleView(StyleOpacitySliderKnob& slider,
                                              StyleOpacitySliderCoordinator& coordinator) {
    // Cancelling comes before detaching, since the restored baseline reaches the knob through the
    // pointer that detach clears.
    coordinator.cancelTracking();
    coordinator.detach(slider);
}

} // namespace vantiro
