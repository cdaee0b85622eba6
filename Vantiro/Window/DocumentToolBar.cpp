/*
 * Builds the checkable actions once from the registry and routes their triggers to the run
 * callback. Later calls to update() bring checks, enabled states and the lock's icon in line with
 * the state passed in, without running a command.
 */
#include "Vantiro/Window/DocumentToolBar.hpp"

#include "Vantiro/Window/ToolBarIcons.hpp"

#include <QAction>
#include <QToolButton>

namespace vantiro {

DocumentToolBar::DocumentToolBar(std::shared_ptr<const EditorCommandRegistry> registry, Run run,
                                 QWidget* parent)
    : QToolBar(QStringLiteral("Tools"), parent), registry_(std::move(registry)) {
    setObjectName(QStringLiteral("documentToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::PreventContextMenu);

    for (const EditorCommand* command : registry_->toolCommands()) {
        QAction* action =
            addAction(ToolBarIcons::icon(command->symbolName), QString::fromStdString(command->title));
        const QString identifier = QString::fromStdString(command->id.rawValue);
        action->setObjectName(identifier);
        action->setCheckable(true);
        action->setToolTip(QString::fromStdString(command->titleWithShortcut()));
        action->setData(identifier);
        // The lambda keeps its own copy of the identifier, so it does not depend on the registry's
        // command object.
        const EditorCommandID id = command->id;
        // Running re-checks from the session: a press on the active tool keeps it checked.
        connect(action, &QAction::triggered, this, [run, id] { run(id); });
        // Both vectors grow together: update() uses one index for an action and its identifier.
        toolActions_.push_back(action);
        toolIDs_.push_back(id);
    }
    addSeparator();

    const EditorCommand* lock = registry_->command(EditorCommandID::toolLockToggle());
    // The registry may have no lock command; the button then still appears under the fallback
    // title, but pressing it runs nothing.
    lockAction_ = addAction(ToolBarIcons::icon(ToolBarIcons::lockOpen),
                            QString::fromStdString(lock ? lock->title : std::string(lockFallbackTitle)));
    lockAction_->setObjectName(QString::fromStdString(EditorCommandID::toolLockToggle().rawValue));
    lockAction_->setCheckable(true);
    lockAction_->setToolTip(QString::fromUtf8(lockHelp));
    if (lock != nullptr) {
        const EditorCommandID id = lock->id;
        connect(lockAction_, &QAction::triggered, this, [run, id] { run(id); });
    }

    // The buttons take their accessible names and identifiers from their actions.
    for (QAction* action : actions()) {
        // The tool bar has created its widgets by now, so this loop must follow the last
        // addAction. The separator's action passes through it too, with empty names.
        if (QWidget* button = widgetForAction(action)) {
            button->setObjectName(action->objectName());
            button->setAccessibleName(action->text());
        }
    }
}

void DocumentToolBar::update(ToolID activeTool, bool isToolLocked, const EditorMenuState& state) {
    const EditorCommandID active = EditorCommandID::tool(activeTool);
    for (std::size_t index = 0; index < toolActions_.size(); ++index) {
        // setChecked emits toggled, not triggered, so syncing the buttons here cannot call run
        // again.
        toolActions_[index]->setChecked(toolIDs_[index] == active);
        toolActions_[index]->setEnabled(state.enabledCommandIDs.contains(toolIDs_[index]));
    }
    lockAction_->setChecked(isToolLocked);
    // The icon is rebuilt only when the lock changes. The flag starts false, matching the open
    // lock set in the constructor, so a first update with an unlocked tool leaves the icon alone.
    if (isLockShownClosed_ != isToolLocked) {
        isLockShownClosed_ = isToolLocked;
        lockAction_->setIcon(
            ToolBarIcons::icon(isToolLocked ? ToolBarIcons::lockClosed : ToolBarIcons::lockOpen));
    }
}

} // namespace vantiro
