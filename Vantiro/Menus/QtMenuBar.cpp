/*
 * Builds Qt menus from menu models and rebuilds them from a source the owner supplies. The
 * constructor creates one QMenu for each model and fills it; after that a menu is cleared and
 * filled again when it is about to show or when refresh is called. Triggered actions hand a copy
 * of their model item to the chooser. The position in menus_ is what pairs a QMenu with its model.
 */
#include "Vantiro/Menus/QtMenuBar.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vantiro {

namespace QtMenus {

// For example, key 's' with command and shift gives 's' - 'a' + 'A' = 'S' and so Ctrl+Shift+S.
QKeySequence keySequence(const MenuShortcut& shortcut) {
    Qt::KeyboardModifiers modifiers;
    if (shortcut.modifiers & MenuShortcut::command)
        modifiers |= Qt::ControlModifier;
    if (shortcut.modifiers & MenuShortcut::shift)
        modifiers |= Qt::ShiftModifier;
    if (shortcut.modifiers & MenuShortcut::option)
        modifiers |= Qt::AltModifier;
    // Qt's key codes of printable ASCII keys are their upper-case characters.
    const char key = (shortcut.key >= 'a' && shortcut.key <= 'z')
                         ? static_cast<char>(shortcut.key - 'a' + 'A')
                         : shortcut.key;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

QList<QKeySequence> keySequences(const MenuShortcut& shortcut) {
    QList<QKeySequence> sequences{keySequence(shortcut)};
    // Only the key changes and the modifiers stay: command with '+' yields Ctrl++ and then Ctrl+=.
    if (shortcut.key == '+') {
        MenuShortcut unshifted = shortcut;
        unshifted.key = '=';
        sequences.push_back(keySequence(unshifted));
    }
    return sequences;
}

void fill(QMenu& menu, const std::vector<MenuItem>& items, const Chooser& choose) {
    menu.clear();
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::separator:
            menu.addSeparator();
            break;
        case MenuItem::Kind::submenu: {
            QMenu* submenu = menu.addMenu(QString::fromStdString(item.title));
            submenu->setEnabled(item.isEnabled);
            fill(*submenu, item.items, choose);
            break;
        }
        case MenuItem::Kind::button:
        case MenuItem::Kind::toggle: {
            QAction* action = menu.addAction(QString::fromStdString(item.title));
            action->setEnabled(item.isEnabled);
            if (item.shortcut)
                action->setShortcuts(keySequences(*item.shortcut));
            if (item.kind == MenuItem::Kind::toggle) {
                action->setCheckable(true);
                action->setChecked(item.isChecked);
                // Captured by value, because the model items are locals of a refresh and are gone
                // when the user clicks. Qt has already flipped the check mark, so checked is the
                // new value.
                QObject::connect(action, &QAction::triggered, action,
                                 [choose, item](bool checked) { choose(item, checked); });
            } else {
                QObject::connect(action, &QAction::triggered, action,
                                 [choose, item] { choose(item, std::nullopt); });
            }
            break;
        }
        }
    }
}

} // namespace QtMenus

QtMenuBar::QtMenuBar(QMenuBar& bar, Source source, QtMenus::Chooser choose)
    : QObject(&bar), source_(std::move(source)), choose_(std::move(choose)) {
    const VantiroCommands commands = source_();
    const std::vector<Menu> models = commands.menus();
    for (std::size_t index = 0; index < models.size(); ++index) {
        QMenu* menu = bar.addMenu(QString::fromStdString(models[index].title));
        menus_.push_back(menu);
        connect(menu, &QMenu::aboutToShow, this, [this, index] { refresh(index, source_()); });
    }
    // Fills the menus up front, so that their shortcuts exist before a menu has been opened.
    refresh();
}

void QtMenuBar::refresh() {
    const VantiroCommands commands = source_();
    for (std::size_t index = 0; index < menus_.size(); ++index)
        refresh(index, commands);
}

void QtMenuBar::scheduleRefresh() {
    // With this as the context object, a queued call is dropped if the QtMenuBar is destroyed
    // first.
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void QtMenuBar::refresh(std::size_t index, const VantiroCommands& commands) {
    // The index fits both lists because menus() returns the same five menus in the same order at
    // each call.
    const std::vector<Menu> models = commands.menus();
    QtMenus::fill(*menus_[index], models[index].items, choose_);
}

} // namespace vantiro
