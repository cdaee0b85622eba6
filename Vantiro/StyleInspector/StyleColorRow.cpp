/*
 * Draws the quick picks and the current colour from the row model and dispatches a clicked quick
 * pick. A click does not move the selection itself; that happens when show brings the new row. The
 * picker model keeps its own copy of the row and is updated only when the state differs, so an
 * unrelated projection leaves text being typed in the popover alone. The popover is built on
 * demand around that model and deleted on closing, while the model stays with the row.
 */
#include "Vantiro/StyleInspector/StyleColorRow.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vantiro {

// The row is copied into row_, not moved, because the picker model's initialiser still reads the
// parameter.
StyleColorRow::StyleColorRow(StyleColorRowModel row, std::shared_ptr<StyleInspectorInteraction> interaction,
                             SamplerFactory samplers, QWidget* parent)
    : QWidget(parent), row_(row), interaction_(std::move(interaction)), samplers_(std::move(samplers)),
      picker_(new StyleColorPickerModel(row, this)) {
    // The title above its colours: beside six quick picks and the current colour a title such as
    // "Background Color" leaves no room at the panel's narrowest width.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    title_ = new QLabel(this);
    title_->setWordWrap(true);
    column->addWidget(title_);
    auto* layout = new QHBoxLayout;
    // Each square carries its selection ring's 3-point margin, so neighbouring squares stand 6 apart.
    layout->setSpacing(0);
    // The array holds six squares, so a role may have at most six quick picks.
    const auto& colors = StyleColorPalette::quickPicks(row_.role);
    for (std::size_t index = 0; index < colors.size(); ++index) {
        auto* square = new ColorSquare(StyleColorSquarePresentation{colors[index], false}, this);
        connect(square, &QAbstractButton::clicked, this, [this, index] {
            picker_->cancelHexEdit();
            // Looked up by index at the time of the click, so the colour fits the role row_ has
            // then.
            dispatchAndRepair(row_.invocation(StyleColorPalette::quickPicks(row_.role)[index]));
        });
        quickPicks_[index] = square;
        layout->addWidget(square);
    }
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    divider->setFixedSize(1, 20);
    // These 3 points and the neighbouring square's 3-point margin leave 6 on either side of the
    // divider.
    layout->addSpacing(3);
    layout->addWidget(divider);
    layout->addSpacing(3);
    current_ = new ColorSquare(std::nullopt, this);
    connect(current_, &QAbstractButton::clicked, this, [this] { openPicker(); });
    layout->addWidget(current_);
    layout->addStretch(1);
    column->addLayout(layout);
    refresh();
}

void StyleColorRow::show(StyleColorRowModel row) {
    // Compared before row_ is overwritten by the move below.
    const bool stateChanged = !(row.state == row_.state);
    row_ = std::move(row);
    if (stateChanged)
        picker_->update(row_);
    refresh();
}

void StyleColorRow::refresh() {
    const QString title = QString::fromStdString(row_.title());
    title_->setText(title);
    title_->setAccessibleName(title);
    const QString commandID = QString::fromStdString(row_.commandID().rawValue);
    const std::optional<StyleColor> value = row_.state.value();
    const auto& colors = StyleColorPalette::quickPicks(row_.role);
    const auto found = value ? std::find(colors.begin(), colors.end(), *value) : colors.end();
    // -1 stands for no quick pick, either because there is no single value or because it is
    // another colour. If the value is the third pick, this is 2: that square gets the ring and the
    // current colour does not. With -1 and a value, the ring goes to the current colour.
    const std::ptrdiff_t selected = found == colors.end() ? -1 : found - colors.begin();
    for (std::size_t index = 0; index < colors.size(); ++index) {
        ColorSquare* square = quickPicks_[index];
        square->setPresentation(
            StyleColorSquarePresentation{colors[index], static_cast<std::ptrdiff_t>(index) == selected});
        square->setObjectName(commandID + ".preset." + QString::number(index));
        square->setAccessibleName(title + " " + QString::fromStdString(colors[index].hexString()));
    }
    current_->setPresentation(value ? std::optional(StyleColorSquarePresentation{*value, selected < 0})
                                    : std::nullopt);
    current_->setObjectName(commandID);
    current_->setAccessibleName(title + " Current Color");
    current_->setAccessibleDescription(value ? QString::fromStdString(value->hexString()) : "Mixed");
}

// Only the picker needs repair: the row's own squares are drawn from row_, which a refused command
// has not changed.
void StyleColorRow::dispatchAndRepair(const StyleCommandInvocation& invocation) {
    if (!interaction_->dispatchAction(invocation))
        picker_->update(picker_->row());
}

ExpandedColorPicker* StyleColorRow::openPicker() {
    // The pointer turns null when the popover is deleted, and the next call then builds a new one.
    if (popover_)
        return expanded_;
    popover_ = new QFrame(this, Qt::Popup);
    // Deletion on close is deferred to the event loop, so a picker handler that closes the popover
    // can still return normally.
    popover_->setAttribute(Qt::WA_DeleteOnClose);
    popover_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover_);
    // An empty factory gives the picker no sampler, which disables its eyedropper.
    expanded_ = new ExpandedColorPicker(*picker_, interaction_, samplers_ ? samplers_() : nullptr, popover_);
    layout->addWidget(expanded_);
    popover_->setFixedWidth(300);
    popover_->adjustSize();
    // Aligns the right edges, just below the square: at a width of 26 the popover starts 274 to
    // the left of it.
    popover_->move(current_->mapToGlobal(QPoint(current_->width() - 300, current_->height())));
    popover_->show();
    return expanded_;
}

} // namespace vantiro
