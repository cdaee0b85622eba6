/*
 * Builds the popover's controls once and redraws them from the picker model each time it signals a
 * change. A click on a square or Return in the hex field asks the model for a style command, which
 * goes out through the interaction; a refusal makes the model synchronise with its row, and that
 * signal redraws the controls. The model is held weakly and tested before use, while the sampler
 * is owned here. A hex edit has to be ended in the model before the field loses focus, because
 * losing focus commits an edit still in progress.
 */
#include "Vantiro/StyleInspector/ExpandedColorPicker.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace vantiro {

namespace {

// A fixed family has one colour whatever the shade number; the others are looked up by shade. An
// empty result is possible, and refresh draws it as transparent.
std::optional<StyleColor> familyColor(StyleColorFamily family, int shadeNumber) {
    if (const std::optional<StyleColor> fixed = StyleColorFamilies::fixedColor(family))
        return fixed;
    return StyleColorPalette::color(family, shadeNumber);
}

} // namespace

// The interaction must not be null, since dispatches use it untested. The sampler may be null,
// which leaves the eyedropper disabled.
ExpandedColorPicker::ExpandedColorPicker(StyleColorPickerModel& picker,
                                         std::shared_ptr<StyleInspectorInteraction> interaction,
                                         std::unique_ptr<ColorSampler> sampler, QWidget* parent)
    : QWidget(parent), picker_(&picker), interaction_(std::move(interaction)), sampler_(std::move(sampler)) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    int cell = 0;
    for (const auto& row : StyleColorPalette::familyRows())
        for (StyleColorFamily family : row) {
            auto* square = new ColorSquare(std::nullopt, this);
            square->setAccessibleName(QString::fromUtf8(StyleColorFamilies::displayName(family).data()));
            connect(square, &QAbstractButton::clicked, this, [this, family] {
                if (picker_)
                    dispatchAndRepair(picker_->selectFamily(family));
            });
            // The enum value is the array index, so the families' values have to lie within 0 to
            // 14.
            familySquares_[static_cast<std::size_t>(family)] = square;
            grid->addWidget(square, cell / 5, cell % 5, Qt::AlignCenter);
            ++cell;
        }
    column->addLayout(grid);

    shadeRow_ = new QWidget(this);
    auto* shades = new QHBoxLayout(shadeRow_);
    shades->setContentsMargins(0, 0, 0, 0);
    shades->setSpacing(8);
    for (int number = 1; number <= 5; ++number) {
        auto* square = new ColorSquare(std::nullopt, shadeRow_);
        square->setAccessibleName(QString("Shade %1").arg(number));
        connect(square, &QAbstractButton::clicked, this, [this, number] {
            if (!picker_)
                return;
            // Empty when no family is selected or the family has no such shade; then nothing is
            // dispatched.
            if (const std::optional<StyleCommandInvocation> invocation = picker_->selectShade(number))
                dispatchAndRepair(*invocation);
        });
        shadeSquares_[static_cast<std::size_t>(number - 1)] = square;
        shades->addWidget(square);
    }
    shades->addStretch(1);
    column->addWidget(shadeRow_);
    caption_ = new QLabel(this);
    QFont small = caption_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption_->setFont(small);
    caption_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(caption_);

    auto* hexRow = new QHBoxLayout;
    hexField_ = new QLineEdit(this);
    hexField_->setAccessibleName("Hex Color");
    hexField_->installEventFilter(this);
    // textEdited reports typing but not setText, so the text refresh writes into the field is not
    // mistaken for a user edit.
    connect(hexField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (picker_)
            picker_->setHexDraft(text.toStdString());
    });
    connect(hexField_, &QLineEdit::returnPressed, this, [this] {
        if (!picker_)
            return;
        // Unreadable text stays in the field, with the keyboard, to be put right.
        if (const std::optional<StyleCommandInvocation> invocation = picker_->commitHexDraft()) {
            // The commit has already moved the model out of the editing state, so the focus loss
            // caused by the next call does not dispatch the colour a second time.
            dispatchAndRepair(*invocation);
            handKeyboardBack();
        }
    });
    hexRow->addWidget(hexField_, 1);
    eyedropper_ = new QPushButton("Eyedropper", this);
    // Without focus on click, the button leaves the hex field focused; otherwise the focus loss
    // would commit a typed draft before the click handler could cancel it.
    eyedropper_->setFocusPolicy(Qt::NoFocus);
    eyedropper_->setEnabled(sampler_ != nullptr && sampler_->isAvailable());
    connect(eyedropper_, &QPushButton::clicked, this, [this] {
        if (!picker_ || !sampler_)
            return;
        picker_->cancelHexEdit();
        // The completion goes with the sampler, which this picker owns: a closed picker hears nothing.
        sampler_->begin([this](std::optional<StyleColor> color) {
            if (color && picker_)
                dispatchAndRepair(picker_->row().invocation(*color));
        });
    });
    hexRow->addWidget(eyedropper_);
    column->addLayout(hexRow);

    // The model filled itself before this connection existed, so the first drawing has to be asked
    // for directly.
    connect(&picker, &StyleColorPickerModel::changed, this, &ExpandedColorPicker::refresh);
    refresh();
}

ColorSquare* ExpandedColorPicker::familySquare(StyleColorFamily family) const {
    return familySquares_[static_cast<std::size_t>(family)];
}

// isHidden gives the flag refresh set, not whether the row is on screen, so the answer also holds
// before the popover is shown.
bool ExpandedColorPicker::showsShades() const {
    return !shadeRow_->isHidden();
}

bool ExpandedColorPicker::showsCaption() const {
    return !caption_->isHidden();
}

// The model pointer is tested after the dispatch, so a model destroyed in the meantime is skipped.
// Updating the model with its own row drops the refused choice and signals the redraw.
void ExpandedColorPicker::dispatchAndRepair(const StyleCommandInvocation& invocation) {
    if (!interaction_->dispatchAction(invocation) && picker_)
        picker_->update(picker_->row());
}

void ExpandedColorPicker::refresh() {
    if (!picker_)
        return;
    const StyleColorPickerModel& picker = *picker_;
    for (StyleColorFamily family : StyleColorFamilies::allCases) {
        // The whole grid follows the current shade number: at shade 3 each shaded family shows its
        // third shade, so choosing a shade recolours the other families too.
        const std::optional<StyleColor> color = familyColor(family, picker.shadeNumber());
        familySquare(family)->setPresentation(StyleColorSquarePresentation{
            color.value_or(StyleColor::transparent()), picker.selectedFamily() == family});
    }
    // Null both without a selected family and for a family that has no shades. A list that is
    // present must hold at least five colours, because five are read below.
    const std::vector<StyleColor>* shades =
        picker.selectedFamily() ? StyleColorPalette::shades(*picker.selectedFamily()) : nullptr;
    shadeRow_->setHidden(shades == nullptr);
    caption_->setHidden(shades != nullptr);
    if (shades != nullptr) {
        for (int number = 1; number <= 5; ++number)
            shadeSquares_[static_cast<std::size_t>(number - 1)]->setPresentation(StyleColorSquarePresentation{
                (*shades)[static_cast<std::size_t>(number - 1)], picker.shadeNumber() == number});
    } else if (picker.showsMixed()) {
        // The mixed state implies that no family is selected, so this caption cannot hide the "No
        // shades" one.
        caption_->setText("Mixed");
    } else if (picker.selectedFamily()) {
        caption_->setText("No shades");
    } else {
        caption_->setText("Choose a color family to see shades");
    }
    // While the user types, the draft already equals the field's text. Writing it again would move
    // the cursor to the end and clear the undo history, hence the comparison.
    const QString draft = QString::fromStdString(picker.hexDraft());
    if (hexField_->text() != draft)
        hexField_->setText(draft);
    hexField_->setPlaceholderText(picker.showsMixed() ? "Mixed" : QString());
}

// Runs when the field loses focus. Unlike Return, which leaves unreadable text in place, this puts
// the committed colour's text back, so no half-typed draft remains after the user has moved on.
void ExpandedColorPicker::commitHexField() {
    if (!picker_ || picker_->hexEditState() != StyleColorPickerModel::HexEditState::editing)
        return;
    // Tested first because commitHexDraft answers unreadable text with nothing and stays in the
    // editing state.
    if (StyleColor::fromUserInput(picker_->hexDraft())) {
        if (const std::optional<StyleCommandInvocation> invocation = picker_->commitHexDraft())
            dispatchAndRepair(*invocation);
    } else {
        picker_->cancelHexEdit();
    }
}

// Clearing the focus sends FocusOut through eventFilter into commitHexField at once. Callers must
// therefore have committed or cancelled the edit before calling this.
void ExpandedColorPicker::handKeyboardBack() {
    hexField_->clearFocus();
    // A popover holds the keyboard while it is open: it closes, and the keyboard goes back to the widget
    // of the window that had it, the canvas.
    if (QWidget* popover = window(); popover != this && popover->windowType() == Qt::Popup)
        popover->close();
}

bool ExpandedColorPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hexField_ && picker_) {
        if (event->type() == QEvent::FocusOut) {
            commitHexField();
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Cancelled before the focus goes, or the focus loss would commit the very text Escape
            // is meant to discard.
            picker_->cancelHexEdit();
            handKeyboardBack();
            // Consumes the key, so neither the field nor the popover handles Escape again;
            // FocusOut, in contrast, still reaches the field.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vantiro
