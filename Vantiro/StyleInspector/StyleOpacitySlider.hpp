// The inspector's opacity row: the title with the field's value ("—" when mixed) and the tracking slider,
// whose knob starts at the seed while the field has no single value. Escape in the row replaces the
// slider, which cancels a drag it tracks; so does removing the row, and so does a drag that the window
// cancelled, whose knob goes back where the press found it.
#pragma once

#include "DrawEditor/Style/StyleFieldState.hpp"
#include "DrawModel/Element/Records/Opacity.hpp"
#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"
#include "Vantiro/StyleInspector/StyleOpacitySliderControl.hpp"
#include "Vantiro/StyleInspector/StyleOpacityTrackingSlider.hpp"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace vantiro {

class StyleOpacitySlider final : public QWidget {
    Q_OBJECT

public:
    StyleOpacitySlider(StyleFieldState<Opacity> state, std::optional<Opacity> seed,
                       std::shared_ptr<StyleInspectorInteraction> interaction, QWidget* parent = nullptr);
    ~StyleOpacitySlider() override;

    // A new projection's opacity state and seed.
    void show(StyleFieldState<Opacity> state, std::optional<Opacity> seed);

    // "N%" of the state's one value, else "—".
    static QString valueText(const StyleFieldState<Opacity>& state);

    double displayedValue() const { return displayedValue_; }
    bool isMixed() const { return isMixed_; }
    std::uint64_t cancellationGeneration() const { return cancellationGeneration_; }
    StyleOpacityTrackingSlider* slider() const { return slider_; }
    QString valueLabelText() const { return valueLabel_->text(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    StyleOpacitySliderControl control();
    void makeSlider();
    void dismantleSlider();
    void refreshSlider();
    // A new slider in place of the old, which cancels what the old one tracked.
    void replaceSlider();
    void dragCancelledElsewhere();

    StyleFieldState<Opacity> state_;
    std::optional<Opacity> seed_;
    std::shared_ptr<StyleInspectorInteraction> interaction_;
    double displayedValue_ = 100;
    bool isMixed_ = false;
    std::uint64_t cancellationGeneration_ = 0;
    QLabel* valueLabel_ = nullptr;
    QPointer<StyleOpacityTrackingSlider> slider_;
    std::shared_ptr<StyleOpacitySliderCoordinator> coordinator_;
};

} // namespace vantiro
