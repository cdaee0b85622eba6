// A document window's tool bar: one checkable button per tool command in the registry's order, the active
// tool's checked, then the tool lock, checked and showing a closed lock while the tool is locked. Buttons
// carry the command identifiers as object names and the titles with their keys as tool tips; a tool whose
// command is not enabled is disabled. Choosing a button runs its command through the window.
#pragma once

#include "DrawEditor/Commands/EditorCommandRegistry.hpp"
#include "Vantiro/Menus/EditorMenuState.hpp"

#include <QToolBar>

#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace vantiro {

class DocumentToolBar final : public QToolBar {
    Q_OBJECT

public:
    static constexpr const char* lockHelp = "Keep the current tool active after drawing";
    static constexpr const char* lockFallbackTitle = "Keep Tool Active";

    using Run = std::function<void(const EditorCommandID& id)>;

    DocumentToolBar(std::shared_ptr<const EditorCommandRegistry> registry, Run run,
                    QWidget* parent = nullptr);

    // The active tool and the lock as the session has them, enabled states as the menu state has them.
    void update(ToolID activeTool, bool isToolLocked, const EditorMenuState& state);

    // In registry order, then the lock.
    const std::vector<QAction*>& toolActions() const { return toolActions_; }
    QAction* lockAction() const { return lockAction_; }
    // The symbol the lock shows: "lock.fill" or "lock.open".
    const char* lockSymbol() const { return isLockShownClosed_ ? "lock.fill" : "lock.open"; }

private:
    std::shared_ptr<const EditorCommandRegistry> registry_;
    std::vector<QAction*> toolActions_;
    std::vector<EditorCommandID> toolIDs_;
    QAction* lockAction_ = nullptr;
    bool isLockShownClosed_ = false;
};

} // namespace vantiro
