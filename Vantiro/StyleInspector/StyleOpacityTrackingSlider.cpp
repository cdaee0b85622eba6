#include "Vantiro/StyleInspector/StyleOpacityTrackingSlider.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

namespace vantiro {

namespace {
// What the end of tracking tells the coordinator: a release commits, anything else cancels.
constexpr bool mouseIsUp = true;
} // namespace

StyleOpacityTrackingSlider::StyleOpacityTrackingSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 100);
    setTracking(true);
    setObjectName("style.opacity");
    setAccessibleName("Opacity");
    // Dragged only: the keyboard stays with the canvas.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QSlider::valueChanged, this, [this](int value) {
        if (callbacks_.valueChanged)
            callbacks_.valueChanged(value);
    });
}

void StyleOpacityTrackingSlider::setKnobValue(double value) {
    // The coordinator's own writes are no user moves.
    const QSignalBlocker blocker(this);
    setValue(static_cast<int>(std::lround(std::isfinite(value) ? value : 0.0)));
}

void StyleOpacityTrackingSlider::setAccessibilityValue(const std::string& text) {
    accessibilityValue_ = text;
    setAccessibleDescription(QString::fromStdString(text));
}

void StyleOpacityTrackingSlider::setCallbacks(StyleOpacitySliderCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
}

void StyleOpacityTrackingSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || isTrackingPress()) {
        QSlider::mousePressEvent(event);
        return;
    }
    if (!callbacks_.trackingDidBegin || !callbacks_.trackingDidBegin()) {
        event->accept();
        return;
    }
    QSlider::mousePressEvent(event);
    // The slider takes no focus; its drag holds the keyboard, so that Escape can cancel it.
    grabKeyboard();
    // A press on the track puts the knob under the pointer, as a drag from there expects.
    if (!isSliderDown()) {
        const int position =
            QStyle::sliderValueFromPosition(minimum(), maximum(), event->position().toPoint().x(), width());
        setSliderDown(true);
        setValue(position);
    }
}

void StyleOpacityTrackingSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    letGoOfKeyboard();
    setSliderDown(false);
    if (event->button() == Qt::LeftButton && isTrackingPress())
        callbacks_.trackingDidEnd(mouseIsUp);
}

void StyleOpacityTrackingSlider::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        letGoOfKeyboard();
        setSliderDown(false);
        if (callbacks_.trackingDidCancel)
            callbacks_.trackingDidCancel();
        event->accept();
        return;
    }
    QSlider::keyPressEvent(event);
}

void StyleOpacityTrackingSlider::letGoOfKeyboard() {
    if (keyboardGrabber() == this)
        releaseKeyboard();
}

void StyleOpacityTrackingSlider::endWithoutRelease() {
    letGoOfKeyboard();
    if (!isTrackingPress())
        return;
    setSliderDown(false);
    callbacks_.trackingDidEnd(!mouseIsUp);
}

void StyleOpacityTrackingSlider::wheelEvent(QWheelEvent* event) {
    // A knob the wheel moved outside a drag would change nothing: passed on, the panel scrolls instead.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSlider::wheelEvent(event);
}

void StyleOpacityTrackingSlider::hideEvent(QHideEvent* event) {
    endWithoutRelease();
    QSlider::hideEvent(event);
}

void StyleOpacityTrackingSlider::focusOutEvent(QFocusEvent* event) {
    endWithoutRelease();
    QSlider::focusOutEvent(event);
}

} // namespace vantiro
