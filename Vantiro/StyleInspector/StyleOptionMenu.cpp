#include "Vantiro/StyleInspector/StyleOptionMenu.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionToolButton>

#include <algorithm>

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
    optionTitles.push_back(QString::fromUtf8("—"));
    button_->setMinimumWidth(buttonWidth(optionTitles));
    menu->installEventFilter(this);
    row->addWidget(button_);
}

int StyleOptionMenu::buttonWidth(const std::vector<QString>& titles) const {
    // The style draws the menu's arrow in the button's right corner, over the centred title unless the
    // button leaves room for it: the arrow's width on both sides keeps every title clear of it.
    QStyleOptionToolButton option;
    option.initFrom(button_);
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.features = QStyleOptionToolButton::HasMenu;
    const QStyle* style = button_->style();
    const QFontMetrics metrics = button_->fontMetrics();
    const int arrow = style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button_);
    int widest = 0;
    for (const QString& title : titles) {
        option.text = title;
        // A space of air between the title and the arrow's room.
        const QSize text = metrics.size(Qt::TextShowMnemonic, title);
        const QSize content(text.width() + metrics.horizontalAdvance(u' ') + 2 * arrow, text.height());
        widest = std::max(widest,
                          style->sizeFromContents(QStyle::CT_ToolButton, &option, content, button_).width());
    }
    return widest;
}

bool StyleOptionMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == button_->menu())
        placeMenu(*button_->menu());
    return QWidget::eventFilter(watched, event);
}

void StyleOptionMenu::placeMenu(QMenu& menu) const {
    // The menu hangs from the button's right edge, so that the buttons at the panel's right side open
    // their menus over the panel rather than past the window, and stays whole on the screen.
    const QRect button(button_->mapToGlobal(QPoint(0, 0)), button_->size());
    QRect placed = menu.geometry();
    placed.moveRight(button.right());
    if (const QScreen* screen = button_->screen()) {
        const QRect available = screen->availableGeometry();
        placed.moveLeft(
            std::max(available.left(), std::min(placed.left(), available.right() + 1 - placed.width())));
        placed.moveTop(
            std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - placed.height())));
    }
    if (placed.topLeft() != menu.pos())
        menu.move(placed.topLeft());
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
