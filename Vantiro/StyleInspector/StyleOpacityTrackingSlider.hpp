// The opacity row's slider: a press asks its coordinator to begin and tracks nothing when refused, moves
// report whole percents, a release ends the drag, and Escape, hiding or losing the focus mid-drag cancel it.
// The wheel is the panel's, for scrolling, unless the slider has the keyboard.
#pragma once

#include "Vantiro/StyleInspector/StyleOpacitySliderCoordinator.hpp"

#include <QSlider>

#include <string>

namespace vantiro {

class StyleOpacityTrackingSlider final : public QSlider, public StyleOpacitySliderKnob {
    Q_OBJECT

public:
    explicit StyleOpacityTrackingSlider(QWidget* parent = nullptr);

    double knobValue() const override { return value(); }
    void setKnobValue(double value) override;
    void setAccessibilityValue(const std::string& text) override;
    void setCallbacks(StyleOpacitySliderCallbacks callbacks) override;

    const std::string& accessibilityValue() const { return accessibilityValue_; }
    // The press is tracked as long as the drag its coordinator began runs.
    bool isTrackingPress() const { return callbacks_.isTracking && callbacks_.isTracking(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void letGoOfKeyboard();
    void endWithoutRelease();

    StyleOpacitySliderCallbacks callbacks_;
    std::string accessibilityValue_;
};

} // namespace vantiro
