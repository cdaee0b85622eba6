#include "Vantiro/StyleInspector/StyleOptionMenu.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace vantiro {

StyleOptionMenu::StyleOptionMenu(const QString& title, std::vector<QString> optionTitles,
                                 std::vector<StyleCommandInvocation> invocations,
                                 std::shared_ptr<StyleInspectorInteraction> interaction, QWidget* parent)
    : QWidget(parent), invocations_(std::move(invocations)), interaction_(std::move(interaction)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // A long title wraps rather than pushing the menu out of the narrowest panel.
    auto* label = new QLabel(title, this);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    button_ = new QToolButton(this);
    button_->setPopupMode(QToolButton::InstantPopup);
    // Clicked only: the keyboard stays with the canvas.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (!invocations_.empty())
        button_->setObjectName(QString::fromStdString(invocations_.front().commandID().rawValue));
    button_->setAccessibleName(title);
    auto* menu = new QMenu(button_);
    for (std::size_t position = 0; position < optionTitles.size(); ++position) {
        QAction* action = menu->addAction(optionTitles[position]);
        action->setData(static_cast<int>(position));
        connect(action, &QAction::triggered, this, [this, position] { choose(static_cast<int>(position)); });
    }
    button_->setMenu(menu);
    row->addWidget(button_);
}

void StyleOptionMenu::setCurrentTitle(const QString& title) {
    if (button_->text() == title)
        return;
    button_->setText(title);
    button_->setAccessibleDescription(title);
}

QString StyleOptionMenu::currentTitle() const {
    return button_->text();
}

void StyleOptionMenu::choose(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= invocations_.size())
        return;
    // A refused choice changes nothing visible: the next projection is the same.
    (void)interaction_->dispatchAction(invocations_[static_cast<std::size_t>(position)]);
}

} // namespace vantiro
