/*
 * Owns the displayed value and the mixed flag, and lends them to a slider and its coordinator
 * through the bindings that control builds. Drag phases travel from the slider through the
 * coordinator to the shared interaction, with the coordinator's address as the drag's holder.
 * Slider and coordinator are made and dismantled as a pair, while value and flag stay in the row,
 * so a replacement starts from what the row holds.
 */
#include "Vantiro/StyleInspector/StyleOpacitySlider.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <cmath>
#include <variant>

namespace vantiro {

StyleOpacitySlider::StyleOpacitySlider(StyleFieldState<Opacity> state, std::optional<Opacity> seed,
                                       std::shared_ptr<StyleInspectorInteraction> interaction,
                                       QWidget* parent)
    : QWidget(parent), state_(state), seed_(seed), interaction_(std::move(interaction)) {
    // The seed alone places the knob, with 100 when there is none; the state decides the mixed
    // flag and the label.
    displayedValue_ = seed_ ? seed_->value().value() : 100.0;
    isMixed_ = !state_.isUniform();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel("Opacity", this));
    heading->addStretch(1);
    valueLabel_ = new QLabel(valueText(state_), this);
    valueLabel_->setForegroundRole(QPalette::PlaceholderText);
    heading->addWidget(valueLabel_);
    column->addLayout(heading);
    makeSlider();
}

// The coordinator and the QPointers to this row are still live in this body, so a running drag can
// still be recognised as the row's own and cancelled.
StyleOpacitySlider::~StyleOpacitySlider() {
    dismantleSlider();
}

QString StyleOpacitySlider::valueText(const StyleFieldState<Opacity>& state) {
    const std::optional<Opacity> value = state.value();
    if (!value)
        return QString::fromUtf8("—");
    return QString::number(static_cast<long long>(std::round(value->value().value()))) + "%";
}

StyleOpacitySliderControl StyleOpacitySlider::control() {
    // The drag's holder is the current coordinator, read when the phase arrives: a replaced slider's
    // coordinator no longer tracks.
    const QPointer<StyleOpacitySlider> row(this);
    return StyleOpacitySliderControl{
        {[this] { return displayedValue_; }, [this](double value) { displayedValue_ = value; }},
        {[this] { return isMixed_; }, [this](bool mixed) { isMixed_ = mixed; }},
        [interaction = interaction_, row](const StyleOpacityPhase& phase) {
            return interaction->handleOpacity(phase, row ? row->coordinator_.get() : nullptr, [row] {
                if (row)
                    row->dragCancelledElsewhere();
            });
        },
        [interaction = interaction_, row] {
            return row && interaction->isOpacityDragHeldBy(row->coordinator_.get());
        }};
}

void StyleOpacitySlider::dragCancelledElsewhere() {
    // The baseline lives in the coordinator, so it is restored before replaceSlider drops it.
    // After a press at 80 and a drag to 30, displayedValue_ returns to 80 and the new slider
    // starts there.
    if (coordinator_)
        coordinator_->restoreBaseline();
    replaceSlider();
}

void StyleOpacitySlider::makeSlider() {
    slider_ = new StyleOpacityTrackingSlider(this);
    coordinator_ = control().makeCoordinator();
    control().makeView(*slider_, *coordinator_);
    layout()->addWidget(slider_);
}

void StyleOpacitySlider::dismantleSlider() {
    // The drag is cancelled while coordinator_ is still set, because tracking is judged by
    // comparing the drag's holder with it.
    if (slider_ && coordinator_)
        StyleOpacitySliderControl::dismantleView(*slider_, *coordinator_);
    delete slider_.data();
    coordinator_.reset();
}

void StyleOpacitySlider::refreshSlider() {
    if (slider_ && coordinator_)
        control().updateView(*slider_, *coordinator_);
}

void StyleOpacitySlider::show(StyleFieldState<Opacity> state, std::optional<Opacity> seed) {
    // An unchanged state leaves the displayed value alone, as it may hold a drag's position. Going
    // from a uniform 40 to mixed with seed 70 moves it to 70 and the label to a dash.
    if (!(state == state_)) {
        state_ = state;
        if (const std::optional<Opacity> value = state_.value()) {
            displayedValue_ = value->value().value();
            isMixed_ = false;
        } else {
            if (seed)
                displayedValue_ = seed->value().value();
            isMixed_ = true;
        }
        valueLabel_->setText(valueText(state_));
    }
    if (!(seed == seed_)) {
        seed_ = seed;
        // A new seed moves the value only while mixed: with a uniform 40, a seed of 70 is stored
        // and the value stays 40.
        if (seed_ && !state_.isUniform())
            displayedValue_ = seed_->value().value();
    }
    refreshSlider();
}

void StyleOpacitySlider::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Happens even when no drag runs; accepting the event then keeps Escape from the panel's own
    // handler.
    replaceSlider();
    event->accept();
}

void StyleOpacitySlider::replaceSlider() {
    ++cancellationGeneration_;
    dismantleSlider();
    makeSlider();
}

} // namespace vantiro
