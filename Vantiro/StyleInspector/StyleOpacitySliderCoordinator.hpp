// Turns the opacity slider's mouse tracking into one drag of phases: a press begins (and tracks nothing
// when the begin is refused), knob moves update in whole percent, a release commits, anything else that
// ends the tracking cancels and puts the row's value, mixed flag and knob back where the press found them.
#pragma once

#include "Vantiro/StyleInspector/StyleOpacityPhase.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vantiro {

// A value the row owns, read and written through the control.
template <class Value> struct StyleBinding {
    std::function<Value()> get;
    std::function<void(Value)> set;
};

using StyleOpacityHandle = std::function<bool(const StyleOpacityPhase&)>;
// Whether the drag this control began still runs, as the one owner of the drag (the inspector's
// interaction) records it: an accepted begin starts it, a commit or an accepted cancel ends it.
using StyleOpacityTracking = std::function<bool()>;

// What the slider tells its coordinator; each callback is empty when detached.
struct StyleOpacitySliderCallbacks {
    std::function<bool()> trackingDidBegin;
    std::function<void(bool mouseIsUp)> trackingDidEnd;
    std::function<void()> trackingDidCancel;
    std::function<void(double value)> valueChanged;
    // The press is tracked: the coordinator's drag runs.
    std::function<bool()> isTracking;
};

// The slider as the coordinator drives it: the tracking slider widget, or a test's stand-in.
class StyleOpacitySliderKnob {
public:
    virtual ~StyleOpacitySliderKnob() = default;
    virtual double knobValue() const = 0;
    virtual void setKnobValue(double value) = 0;
    // Also the accessibility value description.
    virtual void setAccessibilityValue(const std::string& text) = 0;
    virtual void setCallbacks(StyleOpacitySliderCallbacks callbacks) = 0;
};

class StyleOpacitySliderCoordinator : public std::enable_shared_from_this<StyleOpacitySliderCoordinator> {
public:
    StyleOpacitySliderCoordinator(StyleBinding<double> value, StyleBinding<bool> isMixed,
                                  StyleOpacityHandle handle, StyleOpacityTracking tracking);

    // "Mixed", or the value rounded half away from zero and "%".
    static std::string accessibilityValue(bool isMixed, double value);
    // Rounded half away from zero, limited to 0...100; not a number is 0.
    static double wholePercent(double raw);

    // The control's current bindings and handle, on every update of the view.
    void setControl(StyleBinding<double> value, StyleBinding<bool> isMixed, StyleOpacityHandle handle,
                    StyleOpacityTracking tracking);

    bool beginTracking();
    // The slider's action; ignored while not tracking.
    void valueChanged(double raw);
    void endTracking(bool mouseIsUp);
    void cancelTracking();
    // The row's value, mixed flag and knob as the press found them, after the drag was ended elsewhere.
    void restoreBaseline();

    // The slider's callbacks refer to the coordinator weakly: late ones do nothing, a late begin declines.
    void attach(StyleOpacitySliderKnob& slider);
    void detach(StyleOpacitySliderKnob& slider);

    bool isTracking() const { return tracking_ && tracking_(); }
    double baselineValue() const { return baselineValue_; }
    bool baselineWasMixed() const { return baselineWasMixed_; }
    StyleOpacitySliderKnob* slider() const { return slider_; }

private:
    StyleBinding<double> value_;
    StyleBinding<bool> isMixed_;
    StyleOpacityHandle handle_;
    StyleOpacityTracking tracking_;
    double baselineValue_ = 100.0;
    bool baselineWasMixed_ = false;
    // Emptied on detach, which the slider's owner runs before the slider goes.
    StyleOpacitySliderKnob* slider_ = nullptr;
};

} // namespace vantiro
