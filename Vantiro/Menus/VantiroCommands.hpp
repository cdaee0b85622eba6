// The menu bar's declaration: File (the document manager's actions and Export), Edit (Undo and Redo over
// the focused window's undo manager, Cut, Copy and Paste over its clipboard controller, Select All over its
// canvas, then the editing commands; while a text is edited in place the first six are the text editor's),
// View (zoom, the Grid submenu, the inspector), Tools and Arrange. Built from the focused window's
// command focus; with no focused window the commands come from a fallback registry of the default list, so
// every item stays, disabled. An item is enabled and checked only as the focus's menu state says; choosing
// one runs it through the focus.
#pragma once

#include "DrawEditor/Clipboard/CanvasClipboardActions.hpp"
#include "DrawEditor/TextOverlay/TextOverlayMenuState.hpp"
#include "DrawEditor/Undo/UndoManager.hpp"
#include "Vantiro/Menus/EditorCommandFocus.hpp"
#include "Vantiro/Menus/MenuModel.hpp"

#include <optional>
#include <vector>

namespace vantiro {

struct VantiroCommands {
    // Absent while no document window is focused.
    std::optional<EditorCommandFocus> editorCommands;
    // The focused window's undo manager, which Undo and Redo act on; null without one.
    const UndoManager* undoManager = nullptr;
    // Save, Save As and Close act on the active document.
    bool hasActiveDocument = false;
    // The focused window's clipboard controller, which Cut, Copy and Paste act on; null without one.
    const CanvasClipboardActions* clipboard = nullptr;
    // The focused window's in-place text edit, while one is live: Undo, Redo, Cut, Copy, Paste and Select
    // All then show its state and act on its text.
    std::optional<TextOverlayMenuState> textEdit = std::nullopt;
    // The active document's drawing is still being read from its file: Save and Save As wait for it.
    bool isDocumentLoading = false;

    Menu fileMenu() const;
    Menu editMenu() const;
    Menu viewMenu() const;
    Menu toolsMenu() const;
    Menu arrangeMenu() const;
    // File, Edit, View, Tools, Arrange.
    std::vector<Menu> menus() const;

    // Runs an editor command item through the focus. A toggle set to the value it already shows runs
    // nothing; so does anything without a focus. Application actions are not run here.
    std::optional<CommandOutcome> choose(const MenuItem& item, std::optional<bool> toggleValue = {}) const;

    // "Undo" or "Undo Delete": the manager's newest undo group's name after the verb.
    static std::string undoTitle(const UndoManager* undoManager);
    static std::string redoTitle(const UndoManager* undoManager);

    // The default command list, made once, for the menus of no focused window.
    static const EditorCommandRegistry& fallbackRegistry();

private:
    const EditorCommandRegistry& registry() const;
    MenuItem commandButton(const EditorCommand& command) const;
    MenuItem commandToggle(const EditorCommand& command) const;
    MenuItem inspectorButton(const EditorCommand& command) const;
    bool isFoundAndOn(const EditorCommandID& id) const;
    bool isEnabled(const EditorCommandID& id) const;
};

} // namespace vantiro
