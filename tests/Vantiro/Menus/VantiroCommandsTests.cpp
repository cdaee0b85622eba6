/*
 * Tests for the menu model and the Qt actions built from it. A commands value holds the focused
 * window's command context, an undo manager and the document state, and turns them into menus of
 * titled items with enabled and checked flags and shortcuts. Choosing an item runs the matching
 * editor command through that focus and returns an outcome, or nothing when no command completed.
 * Because the value describes one moment, the tests build a new one after changing the selection,
 * the history or the registry. The last test fills a real QMenu and triggers its actions.
 */
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "DrawEditor/Commands/EditorCommandTelemetry.hpp"
#include "DrawEditor/Undo/EditorUndoManagerAdapter.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "Vantiro/Menus/QtMenuBar.hpp"
#include "Vantiro/Menus/VantiroCommands.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace vantiro;
using namespace VantiroTest;

namespace {

// Separators become "-", so their places are compared along with the titles.
std::vector<std::string> titlesOf(const Menu& menu) {
    std::vector<std::string> titles;
    for (const MenuItem& item : menu.items)
        titles.push_back(item.kind == MenuItem::Kind::separator ? "-" : item.title);
    return titles;
}

// Finds an item by its exact title, also inside a submenu: "Show Grid" is found through the View
// menu although it sits under "Grid". A missing title fails the test but still returns a default
// item, so the remaining checks can run. The reference comes from the given menu, so a temporary
// menu is good only within the same expression.
const MenuItem& itemOf(const Menu& menu, const std::string& title) {
    const MenuItem* item = menu.item(title);
    EXPECT_NE(item, nullptr) << title;
    static const MenuItem missing;
    return item ? *item : missing;
}

// toString() uses Qt's portable text form by default, so the expected "Ctrl+N" is the same on
// every platform. An item without a shortcut gives an empty string.
std::string keysOf(const MenuItem& item) {
    return item.shortcut ? QtMenus::keySequence(*item.shortcut).toString().toStdString() : "";
}

// The commands as a window over the two rectangles publishes them.
struct FocusedWindow {
    FocusedWindow(bool gridSnapping = true)
        : document(twoRectangles()), window(document->store(), gridSnapping),
          registry(makeDefaultCommandRegistry()) {}

    // Takes the window's context and the registry as they are now, so call it again after a
    // change. The final true says that a document is active.
    VantiroCommands commands(const UndoManager* undoManager = nullptr) {
        return VantiroCommands{EditorCommandFocus::make(registry, window.context()), undoManager, true};
    }

    // Declared before the window, which is built on this document's store and must be destroyed
    // before it.
    std::unique_ptr<VantiroDocument> document;
    EditorWindowObjects window;
    // A test may replace it with its own set of commands; the next call to commands() uses the new
    // one.
    std::shared_ptr<const EditorCommandRegistry> registry;
};

} // namespace

TEST(VantiroCommands, WithoutAFocusEveryItemStaysAndOnlyTheApplicationsAreEnabled) {
    const VantiroCommands commands;
    const std::vector<Menu> menus = commands.menus();
    // An assertion rather than an expectation, as the menus are indexed up to 4 below.
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(titlesOf(menus[0]), (std::vector<std::string>{"New", "Open…", "-", "Save", "Save As…", "-",
                                                            "Export…", "-", "Close", "Quit"}));
    EXPECT_EQ(titlesOf(menus[1]),
              (std::vector<std::string>{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All", "-",
                                        "Delete", "Duplicate", "Deselect All"}));
    EXPECT_EQ(titlesOf(menus[2]), (std::vector<std::string>{"Zoom In", "Zoom Out", "Actual Size", "-", "Grid",
                                                            "-", "Show Inspector"}));
    EXPECT_EQ(titlesOf(menus[4]),
              (std::vector<std::string>{"Group", "Ungroup", "-", "Bring to Front", "Bring Forward",
                                        "Send Backward", "Send to Back"}));
    EXPECT_EQ(menus[3].items.size(), 12u);
    EXPECT_EQ(menus[3].items.back().title, "Keep Tool Active");

    // "Grid" is enabled only as a submenu title. The check also goes into its children, which are
    // not in this set and so must be disabled.
    const std::set<std::string> enabled{"New", "Open…", "Quit", "Grid"};
    // Held in a std::function so that the lambda can call itself by name for the items of
    // submenus.
    const std::function<void(const std::vector<MenuItem>&)> check = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.kind == MenuItem::Kind::separator)
                continue;
            EXPECT_EQ(item.isEnabled, enabled.contains(item.title)) << item.title;
            EXPECT_FALSE(item.isChecked) << item.title;
            check(item.items);
        }
    };
    for (const Menu& menu : menus)
        check(menu.items);
    // With no focus there is nothing to run the command on, so choosing gives no outcome at all,
    // not even an unavailable one.
    EXPECT_FALSE(commands.choose(itemOf(menus[1], "Delete")).has_value());
}

// A window whose drawing is still being read: its document may close, but nothing reads or changes the
// drawing, Save and Save As included.
TEST(VantiroCommands, WhileTheDocumentLoadsOnlyNewOpenCloseAndQuitAreEnabled) {
    const VantiroCommands commands{.editorCommands = std::nullopt,
                                   .undoManager = nullptr,
                                   .hasActiveDocument = true,
                                   .clipboard = nullptr,
                                   .textEdit = std::nullopt,
                                   .isDocumentLoading = true};
    // Compared with the case without a focus, only "Close" is added: an active document is enough
    // for closing but not for saving while it loads.
    const std::set<std::string> enabled{"New", "Open…", "Close", "Quit", "Grid"};
    const std::function<void(const std::vector<MenuItem>&)> check = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.kind == MenuItem::Kind::separator)
                continue;
            EXPECT_EQ(item.isEnabled, enabled.contains(item.title)) << item.title;
            check(item.items);
        }
    };
    for (const Menu& menu : commands.menus())
        check(menu.items);
    // The copy differs in the loading flag alone, so it is that flag which holds Save back, not
    // the absent editor focus.
    VantiroCommands loaded = commands;
    loaded.isDocumentLoading = false;
    EXPECT_TRUE(itemOf(loaded.fileMenu(), "Save").isEnabled);
    EXPECT_TRUE(itemOf(loaded.fileMenu(), "Save As…").isEnabled);
}

TEST(VantiroCommands, ItemsCarryTheirKeyEquivalents) {
    const VantiroCommands commands;
    struct Case {
        int menu;
        const char* title;
        const char* keys;
    };
    // The number is the menu's place in menus(): 0 File, 1 Edit, 2 View, 3 the tools, 4 Arrange.
    // Empty keys mean that the item must have no shortcut.
    const Case cases[] = {
        {0, "New", "Ctrl+N"},
        {0, "Open…", "Ctrl+O"},
        {0, "Save", "Ctrl+S"},
        {0, "Save As…", "Ctrl+Shift+S"},
        {0, "Close", "Ctrl+W"},
        {0, "Quit", "Ctrl+Q"},
        {0, "Export…", ""},
        {1, "Undo", "Ctrl+Z"},
        {1, "Redo", "Ctrl+Shift+Z"},
        {1, "Select All", "Ctrl+A"},
        {1, "Delete", ""},
        {1, "Duplicate", "Ctrl+D"},
        {1, "Deselect All", "Ctrl+Shift+A"},
        {2, "Zoom In", "Ctrl++"},
        {2, "Zoom Out", "Ctrl+-"},
        {2, "Actual Size", "Ctrl+0"},
        {2, "Show Grid", ""},
        {2, "Show Inspector", "Ctrl+Alt+I"},
        {3, "Rectangle", ""},
        {4, "Group", "Ctrl+G"},
        {4, "Ungroup", "Ctrl+Shift+G"},
        {4, "Bring to Front", "Ctrl+Shift+]"},
        {4, "Bring Forward", "Ctrl+]"},
        {4, "Send Backward", "Ctrl+["},
        {4, "Send to Back", "Ctrl+Shift+["},
    };
    const std::vector<Menu> menus = commands.menus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(keysOf(itemOf(menus[c.menu], c.title)), c.keys);
    }
}

TEST(VantiroCommands, DuringATextEditTheEditItemsAreTheTextEditors) {
    ensureApplication();
    FocusedWindow focused;
    UndoManager undoManager;
    // Puts one named step into the drawing's history, so there is an "Undo Move" that the text
    // edit has to hide. The step is registered and named while its group is open, and its action
    // does nothing because it is never undone here.
    undoManager.beginUndoGrouping();
    ASSERT_TRUE(undoManager.registerUndo(nullptr, [] {}));
    undoManager.setActionName("Move");
    ASSERT_TRUE(undoManager.endUndoGrouping());
    VantiroCommands commands = focused.commands(&undoManager);
    // Without a text edit the items still come from the drawing: its undo step and its elements.
    EXPECT_EQ(itemOf(commands.editMenu(), "Undo Move").isEnabled, true);
    EXPECT_TRUE(itemOf(commands.editMenu(), "Select All").isEnabled);

    struct Case {
        const char* label;
        TextOverlayMenuState state;
        std::vector<std::pair<std::string, bool>> items;
    };
    // In the first row all four flags are false, yet Paste and Select All stay enabled, so those
    // two do not depend on them. In the second row the undo title comes from the text editor's
    // state.
    const Case cases[] = {
        {"nothing typed, nothing selected",
         {"Undo", "Redo", false, false, false, false},
         {{"Undo", false},
          {"Redo", false},
          {"Cut", false},
          {"Copy", false},
          {"Paste", true},
          {"Select All", true}}},
        {"typing to take back, a selection",
         {"Undo Typing", "Redo", true, false, true, true},
         {{"Undo Typing", true}, {"Redo", false}, {"Cut", true}, {"Copy", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Setting the state on the same value is enough; the next editMenu() call reads it.
        commands.textEdit = c.state;
        const Menu edit = commands.editMenu();
        for (const auto& [title, enabled] : c.items)
            EXPECT_EQ(itemOf(edit, title).isEnabled, enabled) << title;
        EXPECT_EQ(edit.item("Undo Move"), nullptr) << "the drawing's history is not offered";
    }
}

TEST(VantiroCommands, EnabledAndCheckedFollowTheFocusedWindow) {
    ensureApplication();
    FocusedWindow focused;
    Menu edit = focused.commands().editMenu();
    EXPECT_FALSE(itemOf(edit, "Delete").isEnabled);
    // The earlier menu does not follow this change, which is why it is fetched again.
    focused.window.session.selectAll();
    edit = focused.commands().editMenu();
    EXPECT_TRUE(itemOf(edit, "Delete").isEnabled);
    EXPECT_TRUE(itemOf(edit, "Deselect All").isEnabled);

    const Menu view = focused.commands().viewMenu();
    EXPECT_TRUE(itemOf(view, "Show Grid").isChecked);
    EXPECT_TRUE(itemOf(view, "Snap to Grid").isChecked);
    // The inspector is visible: its item offers to hide it.
    EXPECT_EQ(view.items.back().title, "Hide Inspector");
    EXPECT_EQ(keysOf(view.items.back()), "Ctrl+Alt+I");

    // A window with snapping off shows that the check mark follows the session and is not just on
    // by default.
    FocusedWindow snappingOff(false);
    EXPECT_FALSE(itemOf(snappingOff.commands().viewMenu(), "Snap to Grid").isChecked);

    const Menu file = focused.commands().fileMenu();
    EXPECT_TRUE(itemOf(file, "Save").isEnabled);
    // The default registry has an export command, so the item is there, but this window offers
    // nothing to run it with and it stays disabled.
    EXPECT_FALSE(itemOf(file, "Export…").isEnabled);
}

TEST(VantiroCommands, ChoosingRunsThroughTheFocusAndToggleValuesAlreadyShownRunNothing) {
    ensureApplication();
    FocusedWindow focused;
    const VantiroCommands commands = focused.commands();
    const Menu view = commands.viewMenu();
    // Refers to an item inside the menu kept above, so that menu has to stay alive while the item
    // is used.
    const MenuItem& snapping = itemOf(view, "Snap to Grid");
    // The wanted value equals the one already shown. Running the toggle anyway would turn snapping
    // off, so nothing may run and no outcome comes back.
    EXPECT_FALSE(commands.choose(snapping, true).has_value());
    EXPECT_TRUE(focused.window.session.isGridSnappingEnabled());
    // A value that differs from the shown one runs the toggle, and the session changes from on to
    // off.
    EXPECT_EQ(commands.choose(snapping, false),
              CommandOutcome::performed(EditorCommandID::toggleGridSnapping()));
    EXPECT_FALSE(focused.window.session.isGridSnappingEnabled());

    // Enabled when the state was taken, not any more when chosen: unavailable, nothing logged.
    focused.window.session.selectAll();
    // Captured while everything is selected, so Delete is enabled in this state although the
    // selection is cleared next.
    const VantiroCommands selected = focused.commands();
    focused.window.session.clearSelection();
    // Installed only now, so the check for no records covers the late choice and not the steps
    // before it.
    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink guard(sink);
    EXPECT_EQ(selected.choose(itemOf(selected.editMenu(), "Delete")),
              CommandOutcome::unavailable(EditorCommandID::deleteSelection()));
    EXPECT_TRUE(sink->records().empty());
}

TEST(VantiroCommands, AFailingCommandLogsItsIdentifierOnly) {
    ensureApplication();
    FocusedWindow focused;
    // Builds a registry of its own from the default commands, with export removed and Group made
    // to fail. It must be in place before commands() is called, because that call passes it on.
    std::vector<EditorCommand> commandList =
        EditorCommandRegistry::makeDefaultCommands(gridLatticeInterval());
    std::erase_if(commandList, [](const EditorCommand& command) {
        return command.id == EditorCommandID::exportDrawing();
    });
    for (EditorCommand& command : commandList)
        if (command.id == EditorCommandID::group())
            command.perform = [](const EditorCommandContext&) -> std::expected<void, EditorCommandError> {
                return std::unexpected(NudgeStepError::unavailableLattice);
            };
    focused.registry = std::make_shared<const EditorCommandRegistry>(std::move(commandList));
    // Grouping needs a selection to be enabled; without one the choice would stop before the
    // failing command ran.
    focused.window.session.selectAll();

    const auto sink = std::make_shared<Log::TestSink>();
    const Log::ScopedSink guard(sink);
    const VantiroCommands commands = focused.commands();
    // A failed command returns no outcome, just like an item that ran nothing, so the log record
    // below is what tells the two apart.
    EXPECT_FALSE(commands.choose(itemOf(commands.arrangeMenu(), "Group")).has_value());
    const auto records = sink->records("com.vantiro.mac.editor", "commands");
    ASSERT_EQ(records.size(), 1u);
    // The whole message is compared, so adding the error or anything about the drawing to it would
    // fail here.
    EXPECT_EQ(records[0].message, "command failed id=selection.group");

    // Without an export command the File menu has no export item at all.
    EXPECT_EQ(commands.fileMenu().item("Export…"), nullptr);
}

// Checks that edits in the store reach the undo manager under their transaction names, and that
// undoing there changes the store.
TEST(VantiroCommands, UndoAndRedoCarryTheStoresTransactionNames) {
    ensureApplication();
    FocusedWindow focused;
    const auto undoManager = std::make_shared<UndoManager>();
    // Links the store's notifications to the undo manager. It has to be attached before the edit,
    // as the duplicate is expected to arrive as an undo step.
    const auto adapter =
        EditorUndoManagerAdapter::attach(focused.window.session.storeNotifier(), undoManager);
    ASSERT_TRUE(adapter.has_value());
    // Nothing has been recorded yet, so the title is the bare "Undo" and the item is disabled.
    EXPECT_EQ(itemOf(focused.commands(undoManager.get()).editMenu(), "Undo").isEnabled, false);

    // Copies both rectangles in one transaction, taking the drawing from 2 to 4 elements and
    // giving the menu its "Duplicate" name.
    duplicateEverything(focused.window);
    Menu edit = focused.commands(undoManager.get()).editMenu();
    EXPECT_EQ(edit.items[0].title, "Undo Duplicate");
    EXPECT_TRUE(edit.items[0].isEnabled);
    EXPECT_EQ(edit.items[1].title, "Redo");
    EXPECT_FALSE(edit.items[1].isEnabled);

    // Called on the undo manager, not on the store, so the fall from 4 elements back to 2 shows
    // that the step acts on the document.
    ASSERT_TRUE(undoManager->undo());
    EXPECT_EQ(focused.document->snapshot().elements.size(), 2u);
    edit = focused.commands(undoManager.get()).editMenu();
    // The name has moved from undo to redo: with no step left to undo, the first title is bare
    // again.
    EXPECT_EQ(edit.items[0].title, "Undo");
    EXPECT_EQ(edit.items[1].title, "Redo Duplicate");
    EXPECT_TRUE(edit.items[1].isEnabled);

    ASSERT_TRUE(undoManager->redo());
    EXPECT_EQ(focused.document->snapshot().elements.size(), 4u);
    EXPECT_EQ(VantiroCommands::undoTitle(undoManager.get()), "Undo Duplicate");
    (*adapter)->detach();
}

// Checks that the Qt actions keep the model's order, separators, submenus, shortcuts and check
// marks, and that a trigger hands the item back with the right value.
TEST(QtMenus, BuildActionsFromTheModel) {
    ensureApplication();
    FocusedWindow focused;
    const VantiroCommands commands = focused.commands();
    std::vector<std::pair<std::string, std::optional<bool>>> chosen;
    QMenu view;
    QtMenus::fill(view, commands.viewMenu().items, [&](const MenuItem& item, std::optional<bool> value) {
        chosen.emplace_back(item.title, value);
    });
    const QList<QAction*> actions = view.actions();
    // Seven counts the separators too: three zoom items, a separator, Grid, a separator and the
    // inspector item. The indexes below rely on it.
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(actions[0]->text(), "Zoom In");
    EXPECT_EQ(actions[0]->shortcut().toString(), "Ctrl++");
    EXPECT_TRUE(actions[3]->isSeparator());
    QMenu* grid = actions[4]->menu();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->actions().size(), 2);
    EXPECT_TRUE(grid->actions()[1]->isCheckable());
    EXPECT_TRUE(grid->actions()[1]->isChecked());
    EXPECT_EQ(actions[6]->text(), "Hide Inspector");

    // Triggering a checkable action flips it first, so the handler receives the new value:
    // snapping was on and false arrives. The inspector item is not a toggle and passes no value.
    grid->actions()[1]->trigger();
    actions[6]->trigger();
    EXPECT_EQ(chosen, (std::vector<std::pair<std::string, std::optional<bool>>>{
                          {"Snap to Grid", false}, {"Hide Inspector", std::nullopt}}));
}
