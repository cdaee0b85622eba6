// The colour popover's content: the fifteen colour families, the shades of the chosen one, the hex field
// and the eyedropper. Every choice is dispatched through the interaction; a refused one puts the picker
// back in line with its row.
#pragma once

#include "Vantiro/StyleInspector/ColorSampler.hpp"
#include "Vantiro/StyleInspector/ColorSquare.hpp"
#include "Vantiro/StyleInspector/StyleColorPickerModel.hpp"
#include "Vantiro/StyleInspector/StyleInspectorInteraction.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>

namespace vantiro {

class ExpandedColorPicker final : public QWidget {
    Q_OBJECT

public:
    ExpandedColorPicker(StyleColorPickerModel& picker, std::shared_ptr<StyleInspectorInteraction> interaction,
                        std::unique_ptr<ColorSampler> sampler, QWidget* parent = nullptr);

    // The family, shade and hex controls as they stand.
    ColorSquare* familySquare(StyleColorFamily family) const;
    ColorSquare* shadeSquare(int shadeNumber) const { return shadeSquares_[shadeNumber - 1]; }
    bool showsShades() const;
    QString caption() const { return caption_->text(); }
    bool showsCaption() const;
    QLineEdit* hexField() const { return hexField_; }
    QPushButton* eyedropper() const { return eyedropper_; }

    // Dispatches and, when refused, synchronises the picker with its own row.
    void dispatchAndRepair(const StyleCommandInvocation& invocation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void commitHexField();
    // Return or Escape in the hexadecimal field: the keyboard goes back to where it was before the popover.
    void handKeyboardBack();

    QPointer<StyleColorPickerModel> picker_;
    std::shared_ptr<StyleInspectorInteraction> interaction_;
    std::unique_ptr<ColorSampler> sampler_;
    std::array<ColorSquare*, 15> familySquares_{};
    std::array<ColorSquare*, 5> shadeSquares_{};
    QWidget* shadeRow_ = nullptr;
    QLabel* caption_ = nullptr;
    QLineEdit* hexField_ = nullptr;
    QPushButton* eyedropper_ = nullptr;
};

} // namespace vantiro
