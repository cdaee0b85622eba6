/*
 * Checks a document window from the outside: its layout, tool bar, menus and the logging of a
 * failed command. Each test launches the app, acts through tool bar buttons or menu items, and
 * then compares the session's state with what the controls show, so both directions of the link
 * are covered. Menu items are found by menu title and path, which makes their wording part of what
 * is tested. The last test swaps in a command that fails and reads the log through a sink of its
 * own.
 */
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "Platform/Log/Logger.hpp"
#include "Platform/Log/TestSink.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

// Returns every checked tool, not just the first, so that comparing with a single name also proves
// that no other tool is marked. The lock has its own accessor and is not in this list.
std::vector<std::string> checkedToolBarActions(DocumentView& window) {
    std::vector<std::string> checked;
    for (QAction* action : window.toolBar()->toolActions())
        if (action->isChecked())
            checked.push_back(action->objectName().toStdString());
    return checked;
}

} // namespace

TEST(DocumentView, UntitledWindowHasToolBarCanvasAndInspector) {
    LaunchedApp launched({});
    DocumentView& window = launched.window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle().toStdString(), "Untitled[*] — Vantiro");
    EXPECT_FALSE(window.isWindowModified());

    // The default size where the screen allows it, never smaller than the content.
    const QSize expected = VantiroApp::defaultWindowSize().expandedTo(window.minimumSizeHint());
    EXPECT_EQ(window.size(), expected);
    EXPECT_GE(window.canvas()->width(), DocumentView::canvasMinimumWidth);
    EXPECT_GE(window.canvas()->height(), DocumentView::canvasMinimumHeight);
    EXPECT_GE(window.inspector()->width(), 240);
    EXPECT_TRUE(window.inspector()->isVisible());

    // The ten tools in the registry's order, then the lock; the select tool marked.
    std::vector<std::string> identifiers;
    for (QAction* action : window.toolBar()->toolActions())
        identifiers.push_back(action->objectName().toStdString());
    // Order counts in this comparison, and the tooltip check below relies on it when it takes
    // index 2 as the rectangle.
    EXPECT_EQ(identifiers, (std::vector<std::string>{
                               "tool.select", "tool.hand", "tool.rectangle", "tool.diamond", "tool.ellipse",
                               "tool.arrow", "tool.line", "tool.pencil", "tool.triangle", "tool.text"}));
    EXPECT_EQ(window.toolBar()->lockAction()->objectName().toStdString(), "tool.lock.toggle");
    EXPECT_EQ(window.toolBar()->toolActions()[2]->toolTip().toStdString(), "Rectangle (R)");
    EXPECT_EQ(window.toolBar()->lockAction()->toolTip().toStdString(),
              "Keep the current tool active after drawing");
    EXPECT_EQ(checkedToolBarActions(window), std::vector<std::string>{"tool.select"});
    saveScreenshot(window, "window-untitled");

    clickToolBarButton(window, "tool.rectangle");
    // The click has to reach the session, and the tool bar has to move its mark from select to the
    // new tool.
    EXPECT_EQ(window.dependencies().session()->activeTool(), ToolID::rectangle);
    EXPECT_EQ(checkedToolBarActions(window), std::vector<std::string>{"tool.rectangle"});

    EXPECT_STREQ(window.toolBar()->lockSymbol(), "lock.open");
    clickToolBarButton(window, "tool.lock.toggle");
    EXPECT_TRUE(window.dependencies().session()->isToolLocked());
    EXPECT_TRUE(window.toolBar()->lockAction()->isChecked());
    EXPECT_STREQ(window.toolBar()->lockSymbol(), "lock.fill");
    saveScreenshot(window, "window-rectangle-locked");
    // A second click on the same button releases the lock; symbol and check mark must both go
    // back.
    clickToolBarButton(window, "tool.lock.toggle");
    EXPECT_STREQ(window.toolBar()->lockSymbol(), "lock.open");
    EXPECT_FALSE(window.toolBar()->lockAction()->isChecked());
}

TEST(DocumentView, MenusWithShortcutsAndStates) {
    LaunchedApp launched({});
    DocumentView& window = launched.window();

    std::vector<std::string> titles;
    for (QAction* action : window.menuBar()->actions())
        titles.push_back(action->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Tools", "Arrange"}));

    QMenu* edit = menu(window, "Edit");
    ASSERT_NE(edit, nullptr);
    // Sent by hand because the menu is not popped up. With nothing to undo or redo, the titles are
    // the bare words, without the name of a step.
    emit edit->aboutToShow();
    ASSERT_GE(edit->actions().size(), 2);
    EXPECT_EQ(edit->actions()[0]->text().toStdString(), "Undo");
    EXPECT_EQ(edit->actions()[1]->text().toStdString(), "Redo");

    struct Case {
        const char* menu;
        // A slash leads into a submenu: Grid/Show Grid is Show Grid inside Grid.
        const char* path;
        // An empty string skips the shortcut check; it does not claim that the item has none.
        const char* shortcut;
        bool enabled;
        // No value means that the item must not be checkable at all, while false means checkable
        // but off, as for Keep Tool Active.
        std::optional<bool> checked;
    };
    const Case cases[] = {
        {"File", "New", "Ctrl+N", true, std::nullopt},
        {"File", "Open…", "Ctrl+O", true, std::nullopt},
        {"File", "Save", "Ctrl+S", true, std::nullopt},
        {"File", "Save As…", "Ctrl+Shift+S", true, std::nullopt},
        // An empty drawing has nothing to export.
        {"File", "Export…", "", false, std::nullopt},
        {"File", "Close", "Ctrl+W", true, std::nullopt},
        {"File", "Quit", "Ctrl+Q", true, std::nullopt},
        {"Edit", "Undo", "Ctrl+Z", false, std::nullopt},
        {"Edit", "Redo", "Ctrl+Shift+Z", false, std::nullopt},
        {"Edit", "Cut", "Ctrl+X", false, std::nullopt},
        {"Edit", "Copy", "Ctrl+C", false, std::nullopt},
        {"Edit", "Delete", "", false, std::nullopt},
        {"View", "Zoom In", "Ctrl++", true, std::nullopt},
        {"View", "Grid/Show Grid", "", true, true},
        {"View", "Grid/Snap to Grid", "", true, true},
        {"View", "Hide Inspector", "", true, std::nullopt},
        {"Tools", "Rectangle", "", true, std::nullopt},
        {"Tools", "Keep Tool Active", "", true, false},
        {"Arrange", "Group", "Ctrl+G", false, std::nullopt},
        {"Arrange", "Bring to Front", "Ctrl+Shift+]", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " > " + c.path);
        QAction* action = menuAction(window, c.menu, c.path);
        // A missing item ends the whole test here, since the lines below use the pointer; a wrong
        // state only fails its own row and the loop goes on.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), c.enabled);
        if (*c.shortcut != '\0') {
            EXPECT_EQ(action->shortcut().toString().toStdString(), c.shortcut);
        }
        EXPECT_EQ(action->isCheckable(), c.checked.has_value());
        if (c.checked) {
            EXPECT_EQ(action->isChecked(), *c.checked);
        }
    }

    // The View menu's inspector item hides the pane and shows it again.
    ASSERT_TRUE(chooseMenuItem(window, "View", "Hide Inspector"));
    EXPECT_FALSE(window.dependencies().session()->isInspectorVisible());
    EXPECT_FALSE(window.inspector()->isVisible());
    // The item is looked up by its new title, so this also proves that the text changed from Hide
    // to Show when the pane went away.
    ASSERT_TRUE(chooseMenuItem(window, "View", "Show Inspector"));
    EXPECT_TRUE(window.inspector()->isVisible());

    // A grid toggle from the menu changes the session and its check mark.
    ASSERT_TRUE(chooseMenuItem(window, "View", "Grid/Snap to Grid"));
    EXPECT_FALSE(window.dependencies().session()->isGridSnappingEnabled());
    EXPECT_FALSE(menuAction(window, "View", "Grid/Snap to Grid")->isChecked());
}

TEST(DocumentView, AFailingCommandIsLoggedWithItsIdentifier) {
    VantiroAppOptions options;
    // A function that builds the registry, handed to the app in place of the usual one. It starts
    // from the default commands and replaces only what Group performs, so its identifier, menu
    // place and enabling rule stay real.
    options.commands = [] {
        std::vector<EditorCommand> commands =
            EditorCommandRegistry::makeDefaultCommands(gridLatticeInterval());
        for (EditorCommand& command : commands)
            if (command.id == EditorCommandID::group())
                command.perform = [](const EditorCommandContext&) -> std::expected<void, EditorCommandError> {
                    // Which error is returned does not matter here: the log line checked below
                    // carries the identifier and not the cause.
                    return std::unexpected(NudgeStepError::unavailableLattice);
                };
        return std::make_shared<EditorCommandRegistry>(std::move(commands));
    };
    LaunchedApp launched({VantiroTest::fixture("two-rectangles.excalidraw")}, std::move(options));
    DocumentView& window = launched.window();
    // Group is disabled without a selection, and a disabled item would never reach the failing
    // command.
    window.dependencies().session()->selectAll();
    settle();

    const auto sink = std::make_shared<Log::TestSink>();
    // Put in place only after launch and selection, so records from those steps cannot add to the
    // count. The guard is tied to this scope.
    const Log::ScopedSink guard(sink);
    ASSERT_TRUE(chooseMenuItem(window, "Arrange", "Group"));
    const auto records = sink->records("com.vantiro.mac.editor", "commands");
    // One failure must give exactly one record; the assertion also protects the index below.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "command failed id=selection.group");
    // A failing command is logged and goes no further: the window stays open.
    EXPECT_TRUE(window.isVisible());
}
