/*
 * Builds the five menus as plain data from one set of inputs and runs a chosen editor command.
 * Commands come from the focused window's registry or, without a focus, from the fallback one, so
 * the layout stays while the command items turn disabled and unchecked. Their flags are read from
 * the focus's menu state, whereas the undo manager and the clipboard are asked directly while the
 * Edit menu is built. Choosing goes back through the focus, which runs the command itself.
 */
#include "Vantiro/Menus/VantiroCommands.hpp"

namespace vantiro {

namespace {

// New, Open and Quit need no document.
constexpr bool alwaysEnabled = true;

MenuItem applicationItem(std::string title, ApplicationAction action, std::optional<MenuShortcut> shortcut,
                         bool enabled) {
    return MenuItem{.kind = MenuItem::Kind::button,
                    .title = std::move(title),
                    .action = MenuAction{action},
                    .shortcut = shortcut,
                    .isEnabled = enabled,
                    .isChecked = false,
                    .items = {}};
}

// The extra bits are joined to the command modifier: commandKey('s', MenuShortcut::shift) is
// command and shift with s.
MenuShortcut commandKey(char key, std::int64_t extra = 0) {
    return MenuShortcut{key, MenuShortcut::command | extra};
}

// An empty name gives the bare verb, without a trailing space.
std::string titled(std::string_view verb, const std::string& name) {
    return name.empty() ? std::string(verb) : std::string(verb) + " " + name;
}

} // namespace

const EditorCommandRegistry& VantiroCommands::fallbackRegistry() {
    // The static local is built on the first call and holds the registry until the program ends,
    // so the returned reference stays usable between menu builds.
    static const std::shared_ptr<const EditorCommandRegistry> registry = makeDefaultCommandRegistry();
    return *registry;
}

const EditorCommandRegistry& VantiroCommands::registry() const {
    return editorCommands ? *editorCommands->registry : fallbackRegistry();
}

// False for an identifier the focus's registry lacks, even if the snapshot names it, and false for
// whatever the fallback registry supplies, since there is no focus then.
bool VantiroCommands::isEnabled(const EditorCommandID& id) const {
    return editorCommands && editorCommands->registry->command(id) != nullptr &&
           editorCommands->menuState.enabledCommandIDs.contains(id);
}

// Needs the command to have an isOn rule as well as its identifier in the snapshot. The check mark
// and the comparison in choose both rest on this answer, so they agree for the same focus.
bool VantiroCommands::isFoundAndOn(const EditorCommandID& id) const {
    if (!editorCommands)
        return false;
    const EditorCommand* found = editorCommands->registry->command(id);
    return found != nullptr && found->isOn.has_value() && editorCommands->menuState.onCommandIDs.contains(id);
}

MenuItem VantiroCommands::commandButton(const EditorCommand& command) const {
    return MenuItem{.kind = MenuItem::Kind::button,
                    .title = command.title,
                    .action = MenuAction{command.id},
                    .shortcut = command.menuShortcut,
                    .isEnabled = isEnabled(command.id),
                    .isChecked = false,
                    .items = {}};
}

MenuItem VantiroCommands::commandToggle(const EditorCommand& command) const {
    return MenuItem{.kind = MenuItem::Kind::toggle,
                    .title = command.title,
                    .action = MenuAction{command.id},
                    .shortcut = std::nullopt,
                    .isEnabled = isEnabled(command.id),
                    .isChecked = isFoundAndOn(command.id),
                    .items = {}};
}

// Shows the on state by its title instead of a check mark: the alternate title while on, if there
// is one, and the normal title otherwise.
MenuItem VantiroCommands::inspectorButton(const EditorCommand& command) const {
    MenuItem item = commandButton(command);
    if (isFoundAndOn(command.id) && command.alternateTitle)
        item.title = *command.alternateTitle;
    return item;
}

// A null manager counts as one with no action name and gives the plain verb.
std::string VantiroCommands::undoTitle(const UndoManager* undoManager) {
    return titled("Undo", undoManager ? undoManager->undoActionName() : std::string());
}

std::string VantiroCommands::redoTitle(const UndoManager* undoManager) {
    return titled("Redo", undoManager ? undoManager->redoActionName() : std::string());
}

Menu VantiroCommands::fileMenu() const {
    Menu menu{"File", {}};
    menu.items.push_back(
        applicationItem("New", ApplicationAction::newDocument, commandKey('n'), alwaysEnabled));
    menu.items.push_back(applicationItem("Open…", ApplicationAction::open, commandKey('o'), alwaysEnabled));
    menu.items.push_back(MenuItem::separator());
    // While the active document loads this is false though hasActiveDocument is true, so Close
    // below stays enabled when Save is not.
    const bool canSave = hasActiveDocument && !isDocumentLoading;
    menu.items.push_back(applicationItem("Save", ApplicationAction::save, commandKey('s'), canSave));
    menu.items.push_back(applicationItem("Save As…", ApplicationAction::saveAs,
                                         commandKey('s', MenuShortcut::shift), canSave));
    // The separator belongs to Export and is added only with it, so a registry without an export
    // command does not leave two separators in a row.
    if (const EditorCommand* exportCommand = registry().exportCommand()) {
        menu.items.push_back(MenuItem::separator());
        menu.items.push_back(commandButton(*exportCommand));
    }
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(
        applicationItem("Close", ApplicationAction::close, commandKey('w'), hasActiveDocument));
    menu.items.push_back(applicationItem("Quit", ApplicationAction::quit, commandKey('q'), alwaysEnabled));
    return menu;
}

Menu VantiroCommands::editMenu() const {
    Menu menu{"Edit", {}};
    // A live text edit takes the place of the undo manager and the clipboard for the items below,
    // so Undo can be disabled here while the manager still has something to undo.
    const bool editsText = textEdit.has_value();
    menu.items.push_back(applicationItem(
        editsText ? textEdit->undoTitle : undoTitle(undoManager), ApplicationAction::undo, commandKey('z'),
        editsText ? textEdit->canUndo : undoManager != nullptr && undoManager->canUndo()));
    menu.items.push_back(
        applicationItem(editsText ? textEdit->redoTitle : redoTitle(undoManager), ApplicationAction::redo,
                        commandKey('z', MenuShortcut::shift),
                        editsText ? textEdit->canRedo : undoManager != nullptr && undoManager->canRedo()));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(
        applicationItem("Cut", ApplicationAction::cut, commandKey('x'),
                        editsText ? textEdit->canCut : clipboard != nullptr && clipboard->canCut()));
    menu.items.push_back(
        applicationItem("Copy", ApplicationAction::copy, commandKey('c'),
                        editsText ? textEdit->canCopy : clipboard != nullptr && clipboard->canCopy()));
    // A text edit enables Paste and Select All outright; no flag of textEdit is asked for them.
    menu.items.push_back(applicationItem("Paste", ApplicationAction::paste, commandKey('v'),
                                         editsText || (clipboard != nullptr && clipboard->canPaste())));
    menu.items.push_back(applicationItem("Select All", ApplicationAction::selectAll, commandKey('a'),
                                         editsText || isEnabled(EditorCommandID::selectAll())));
    menu.items.push_back(MenuItem::separator());
    for (const EditorCommand* command : registry().editCommands())
        menu.items.push_back(commandButton(*command));
    return menu;
}

Menu VantiroCommands::viewMenu() const {
    Menu menu{"View", {}};
    for (const EditorCommand* command : registry().zoomCommands())
        menu.items.push_back(commandButton(*command));
    menu.items.push_back(MenuItem::separator());
    // The submenu itself stays enabled without a focus, so it can still be opened and shows its
    // toggles disabled.
    MenuItem grid{.kind = MenuItem::Kind::submenu,
                  .title = "Grid",
                  .action = std::nullopt,
                  .shortcut = std::nullopt,
                  .isEnabled = true,
                  .isChecked = false,
                  .items = {}};
    if (const EditorCommand* command = registry().gridVisibilityCommand())
        grid.items.push_back(commandToggle(*command));
    if (const EditorCommand* command = registry().gridSnappingCommand())
        grid.items.push_back(commandToggle(*command));
    menu.items.push_back(std::move(grid));
    menu.items.push_back(MenuItem::separator());
    if (const EditorCommand* command = registry().inspectorVisibilityCommand())
        menu.items.push_back(inspectorButton(*command));
    return menu;
}

Menu VantiroCommands::toolsMenu() const {
    Menu menu{"Tools", {}};
    for (const EditorCommand* command : registry().toolCommands()) {
        // A copy, so the reset takes the shortcut off this menu item and leaves the registry's
        // command as it was.
        MenuItem item = commandButton(*command);
        // Single-key tool shortcuts belong to the canvas.
        item.shortcut.reset();
        menu.items.push_back(std::move(item));
    }
    menu.items.push_back(MenuItem::separator());
    if (const EditorCommand* command = registry().command(EditorCommandID::toolLockToggle()))
        menu.items.push_back(commandToggle(*command));
    return menu;
}

Menu VantiroCommands::arrangeMenu() const {
    Menu menu{"Arrange", {}};
    for (const EditorCommand* command : registry().groupingCommands())
        menu.items.push_back(commandButton(*command));
    menu.items.push_back(MenuItem::separator());
    for (const EditorCommand* command : registry().arrangeCommands())
        menu.items.push_back(commandButton(*command));
    return menu;
}

// QtMenuBar matches these models to its menus by index, so their order and number must stay the
// same from call to call.
std::vector<Menu> VantiroCommands::menus() const {
    return {fileMenu(), editMenu(), viewMenu(), toolsMenu(), arrangeMenu()};
}

std::optional<CommandOutcome> VantiroCommands::choose(const MenuItem& item,
                                                      std::optional<bool> toggleValue) const {
    // Tested from left to right: the action must exist before commandID is asked, and a null
    // identifier marks an application action.
    if (!editorCommands || !item.action || item.action->commandID() == nullptr)
        return std::nullopt;
    const EditorCommandID& id = *item.action->commandID();
    // With a toggle shown as on, a value of true returns here, while false differs and runs the
    // command. The value itself is not passed on to run.
    if (item.kind == MenuItem::Kind::toggle && toggleValue && *toggleValue == isFoundAndOn(id))
        return std::nullopt;
    return editorCommands->run(id);
}

} // namespace vantiro
