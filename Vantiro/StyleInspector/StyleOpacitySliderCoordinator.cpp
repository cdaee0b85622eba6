/*
 * Turns the slider's raw events into begin, update, commit and cancel phases, and remembers the
 * value from before the drag so that a cancel can put it back. A begin has to be accepted before
 * value changes, an end or a cancel count; outside a tracked drag they do nothing. Changes go to
 * the row's bindings and to the attached knob together, so both show the same number.
 */
#include "Vantiro/StyleInspector/StyleOpacitySliderCoordinator.hpp"

#include "DrawGeometry/Scalar.hpp"

#include <cmath>

namespace vantiro {

namespace {
// A moved knob shows one value.
constexpr bool notMixed = false;
} // namespace

StyleOpacitySliderCoordinator::StyleOpacitySliderCoordinator(StyleBinding<double> value,
                                                             StyleBinding<bool> isMixed,
                                                             StyleOpacityHandle handle,
                                                             StyleOpacityTracking tracking)
    : value_(std::move(value)), isMixed_(std::move(isMixed)), handle_(std::move(handle)),
      tracking_(std::move(tracking)) {}

std::string StyleOpacitySliderCoordinator::accessibilityValue(bool isMixed, double value) {
    if (isMixed)
        return "Mixed";
    // 49.6 reads "50%". NaN and infinity read "0%", since converting them to an integer is
    // undefined.
    const double rounded = std::isfinite(value) ? std::round(value) : 0.0;
    return std::to_string(static_cast<long long>(rounded)) + "%";
}

// 37.5 gives 38, -3 gives 0 and 140 gives 100. NaN is handled apart because it fails both
// comparisons and would pass through the clamp.
double StyleOpacitySliderCoordinator::wholePercent(double raw) {
    if (std::isnan(raw))
        return 0.0;
    const double rounded = std::round(raw);
    return rounded < 0.0 ? 0.0 : rounded > 100.0 ? 100.0 : rounded;
}

void StyleOpacitySliderCoordinator::setControl(StyleBinding<double> value, StyleBinding<bool> isMixed,
                                               StyleOpacityHandle handle, StyleOpacityTracking tracking) {
    // The baseline is not touched, so a drag that is rebound midway can still return to where it
    // began.
    value_ = std::move(value);
    isMixed_ = std::move(isMixed);
    handle_ = std::move(handle);
    tracking_ = std::move(tracking);
}

bool StyleOpacitySliderCoordinator::beginTracking() {
    if (isTracking() || !handle_(StyleOpacityPhase::begin()))
        return false;
    // Recorded before valueChanged can write, as that ignores values until a drag is tracked; a
    // refused begin leaves the earlier baseline in place.
    baselineValue_ = value_.get();
    baselineWasMixed_ = isMixed_.get();
    return true;
}

void StyleOpacitySliderCoordinator::valueChanged(double raw) {
    if (!isTracking())
        return;
    const double whole = wholePercent(raw);
    value_.set(whole);
    isMixed_.set(notMixed);
    if (slider_ != nullptr) {
        slider_->setKnobValue(whole);
        slider_->setAccessibilityValue(accessibilityValue(notMixed, whole));
    }
    // An update goes out only if both conversions succeed; a raw 37.5 is sent as 38, the value the
    // row and knob already show.
    const std::optional<Scalar> scalar = Scalar::make(whole);
    if (const std::optional<Opacity> opacity = scalar ? Opacity::make(*scalar) : std::nullopt)
        handle_(StyleOpacityPhase::update(*opacity));
}

void StyleOpacitySliderCoordinator::endTracking(bool mouseIsUp) {
    if (!isTracking())
        return;
    // An end without the mouse up counts as an abandoned drag and goes back to the baseline
    // instead of committing.
    if (!mouseIsUp) {
        cancelTracking();
        return;
    }
    handle_(StyleOpacityPhase::commit());
}

void StyleOpacitySliderCoordinator::cancelTracking() {
    if (!isTracking())
        return;
    handle_(StyleOpacityPhase::cancel());
    restoreBaseline();
}

// Sends no phase, so the row can also call it for a drag that the interaction has already ended.
void StyleOpacitySliderCoordinator::restoreBaseline() {
    value_.set(baselineValue_);
    isMixed_.set(baselineWasMixed_);
    if (slider_ != nullptr) {
        slider_->setKnobValue(baselineValue_);
        slider_->setAccessibilityValue(accessibilityValue(baselineWasMixed_, baselineValue_));
    }
}

void StyleOpacitySliderCoordinator::attach(StyleOpacitySliderKnob& slider) {
    slider_ = &slider;
    // weak_from_this needs a coordinator owned by a shared_ptr, as makeCoordinator provides. The
    // weak pointer keeps the slider from extending its life, while lock holds it for the length of
    // a callback even if the row drops it meanwhile. Once it is gone, the callbacks do nothing or
    // answer false.
    const std::weak_ptr<StyleOpacitySliderCoordinator> weak = weak_from_this();
    slider.setCallbacks(StyleOpacitySliderCallbacks{
        [weak] {
            const auto coordinator = weak.lock();
            return coordinator != nullptr && coordinator->beginTracking();
        },
        [weak](bool mouseIsUp) {
            if (const auto coordinator = weak.lock())
                coordinator->endTracking(mouseIsUp);
        },
        [weak] {
            if (const auto coordinator = weak.lock())
                coordinator->cancelTracking();
        },
        [weak](double value) {
            if (const auto coordinator = weak.lock())
                coordinator->valueChanged(value);
        },
        [weak] {
            const auto coordinator = weak.lock();
            return coordinator != nullptr && coordinator->isTracking();
        },
    });
}

void StyleOpacitySliderCoordinator::detach(StyleOpacitySliderKnob& slider) {
    slider.setCallbacks({});
    // A pointer to another slider, attached since, is left alone.
    if (slider_ == &slider)
        slider_ = nullptr;
}

} // namespace vantiro
