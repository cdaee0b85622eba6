// The opacity row's slider as the row sees it: the knob's value and the mixed flag, bound both ways to
// the row, and the handle that passes each drag phase on. Makes, updates and dismantles the slider with
// its coordinator; dismantling during a drag cancels it first.
#pragma once

#include "Vantiro/StyleInspector/StyleOpacitySliderCoordinator.hpp"

#include <memory>

namespace vantiro {

struct StyleOpacitySliderControl {
    StyleBinding<double> value;
    StyleBinding<bool> isMixed;
    StyleOpacityHandle handle;
    StyleOpacityTracking isTracking;

    std::shared_ptr<StyleOpacitySliderCoordinator> makeCoordinator() const;
    // The knob at the bound value, the coordinator attached, the accessibility value set.
    void makeView(StyleOpacitySliderKnob& slider, StyleOpacitySliderCoordinator& coordinator) const;
    // The knob follows the binding only while no drag is tracked; the accessibility value always.
    void updateView(StyleOpacitySliderKnob& slider, StyleOpacitySliderCoordinator& coordinator) const;
    static void dismantleView(StyleOpacitySliderKnob& slider, StyleOpacitySliderCoordinator& coordinator);
};

} // namespace vantiro
