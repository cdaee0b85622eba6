// The thin Qt side of the menu models: fills QMenus with QActions (titles, key equivalents, enabled and
// checked states) from the models, and keeps a menu bar's five menus current by building each one again
// from a fresh model just before it shows, and all of them when the owner asks (a focus change).
#pragma once

// Before the other headers: the meta-object compiler reads the standard headers only after Qt's.
#include <QObject>

#include "Vantiro/Menus/VantiroCommands.hpp"

#include <QKeySequence>

#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QMenuBar;

namespace vantiro {

namespace QtMenus {

// Command is Control on Linux, Option is Alt.
QKeySequence keySequence(const MenuShortcut& shortcut);
// Every sequence the item answers to, the shown one first: a chord on "+" also answers on "=", the key
// that types "+" with shift on most layouts (Ctrl+= zooms in, as most Linux programs accept).
QList<QKeySequence> keySequences(const MenuShortcut& shortcut);

using Chooser = std::function<void(const MenuItem& item, std::optional<bool> toggleValue)>;

// Replaces the menu's actions with the items'.
void fill(QMenu& menu, const std::vector<MenuItem>& items, const Chooser& choose);

} // namespace QtMenus

class QtMenuBar : public QObject {
    Q_OBJECT

public:
    using Source = std::function<VantiroCommands()>;

    // Adds File, Edit, View, Tools and Arrange to the bar.
    QtMenuBar(QMenuBar& bar, Source source, QtMenus::Chooser choose);

    void refresh();
    // The same from the event loop: what an item's own choice asks for, since building a menu again
    // deletes the action whose signal is running.
    void scheduleRefresh();
    // In bar order.
    const std::vector<QMenu*>& menus() const { return menus_; }

private:
    void refresh(std::size_t index, const VantiroCommands& commands);

    Source source_;
    QtMenus::Chooser choose_;
    std::vector<QMenu*> menus_;
};

} // namespace vantiro
