// A file's window before its drawing: the window shows with its title, menus and an empty canvas while the
// file is read off the main thread (held here by the test), takes no edit and no save meanwhile, and takes
// the drawing, opening onto it, when it arrives; a file that fails takes its window away with its alert and
// ends the program when no window is left; a window closed while loading lets go of the read. File > Open
// and a later launch's hand-over take the same road.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <filesystem>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

std::string copyIn(const VantiroTest::TemporaryFolder& folder, const std::string& fixtureName,
                   const std::string& name) {
    const std::string path = folder.file(name);
    std::filesystem::copy_file(VantiroTest::fixture(fixtureName), path);
    return path;
}

VantiroAppOptions heldBy(VantiroTest::HeldDocumentLoad& held) {
    VantiroAppOptions options;
    options.documentLoad = held.load();
    return options;
}

// Canvas pixels that differ from its top-left corner, which shows the background.
int inkedPixels(EditorCanvasView& canvas) {
    const QImage image = canvas.grab().toImage();
    const QRgb background = image.pixel(2, 2);
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            count += image.pixel(x, y) != background && qGray(image.pixel(x, y)) < 120 ? 1 : 0;
    return count;
}

bool isEnabledItem(DocumentView& window, const std::string& menuTitle, const std::string& path) {
    QAction* action = menuAction(window, menuTitle, path);
    EXPECT_NE(action, nullptr) << menuTitle << " > " << path;
    return action != nullptr && action->isEnabled();
}

std::vector<std::string> enabledItems(DocumentView& window, const std::string& menuTitle) {
    std::vector<std::string> enabled;
    QMenu* found = menu(window, menuTitle);
    if (found == nullptr)
        return enabled;
    emit found->aboutToShow();
    for (QAction* action : found->actions())
        if (!action->isSeparator() && action->isEnabled() && action->menu() == nullptr)
            enabled.push_back(action->text().toStdString());
    return enabled;
}

} // namespace

TEST(DocumentBackgroundLoadWindow, TheWindowShowsBeforeItsFileIsReadAndOpensOntoTheDrawingAfter) {
    VantiroTest::HeldDocumentLoad held;
    const VantiroTest::TemporaryFolder folder;
    const std::string path = copyIn(folder, "far-left.excalidraw", "far.excalidraw");
    LaunchedApp launched({path}, heldBy(held), LaunchContent::notAwaited);
    ASSERT_TRUE(settleUntil([&] { return held.started() == 1; }));
    DocumentView& window = launched.window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isLoading());
    EXPECT_EQ(window.windowTitle().toStdString(), "far.excalidraw[*] — Vantiro");
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(window.dependencies().store()->snapshot().elements.empty());
    EXPECT_EQ(window.dependencies().viewportState()->viewport(), Viewport::initial());
    EXPECT_EQ(window.menus().menus().size(), 5u);
    saveScreenshot(window, "window-loading");

    held.release();
    ASSERT_TRUE(settleUntil([&] { return !window.isLoading(); }));
    EXPECT_FALSE(held.ranOnMainThread());
    EXPECT_EQ(VantiroTest::visibleElements(*window.dependencies().store()).size(), 2u);
    EXPECT_FALSE(window.isWindowModified());
    // Content away from the origin: the window opens onto it, as when the file was read before the window.
    const Viewport viewport = window.dependencies().viewportState()->viewport();
    EXPECT_NE(viewport, Viewport::initial());
    EXPECT_LT(viewport.zoom().value(), 1.0);
    EXPECT_GT(inkedPixels(*window.canvas()), 100);
    EXPECT_TRUE(window.canvas()->isEnabled());
    EXPECT_TRUE(window.toolBar()->isEnabled());
    saveScreenshot(window, "window-loaded");
    EXPECT_TRUE(launched.prompts().problemsShown.empty());
}

TEST(DocumentBackgroundLoadWindow, EditsAndSavesAreRefusedUntilTheDrawingArrives) {
    VantiroTest::HeldDocumentLoad held;
    const VantiroTest::TemporaryFolder folder;
    const std::string path = copyIn(folder, "two-rectangles.excalidraw", "plan.excalidraw");
    const std::string onDisk = VantiroTest::readFile(path);
    LaunchedApp launched({path}, heldBy(held), LaunchContent::notAwaited);
    DocumentView& window = launched.window();
    activate(window);
    ASSERT_TRUE(window.isLoading());
    EditorStore& store = *window.dependencies().store();

    // The menus offer what needs no drawing; every command, Save and Save As wait.
    EXPECT_EQ(enabledItems(window, "File"), (std::vector<std::string>{"New", "Open…", "Close", "Quit"}));
    for (const char* title : {"Edit", "View", "Tools", "Arrange"}) {
        SCOPED_TRACE(title);
        EXPECT_TRUE(enabledItems(window, title).empty());
    }
    EXPECT_FALSE(chooseMenuItem(window, "File", "Save"));
    EXPECT_FALSE(chooseMenuItem(window, "Edit", "Paste"));

    // The tool bar, the keys and the pointer on the canvas reach nothing.
    EXPECT_FALSE(window.toolBar()->isEnabled());
    clickToolBarButton(window, "tool.rectangle");
    QTest::keyClick(window.canvas(), Qt::Key_R);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_EQ(window.dependencies().session()->activeTool(), ToolID::select);
    drag(*window.canvas(), QPoint(100, 100), QPoint(260, 200));
    EXPECT_TRUE(store.snapshot().elements.empty());
    EXPECT_EQ(store.historyState().undoCount, 0);
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(VantiroTest::readFile(path), onDisk) << "nothing was written over the file";
    EXPECT_TRUE(launched.prompts().overwritesAsked.empty());

    held.release();
    ASSERT_TRUE(settleUntil([&] { return !window.isLoading(); }));
    ASSERT_EQ(VantiroTest::visibleElements(store).size(), 2u);
    EXPECT_TRUE(isEnabledItem(window, "File", "Save"));
    EXPECT_TRUE(isEnabledItem(window, "Edit", "Select All"));
    // Now the tools draw, and the drawing saves.
    clickToolBarButton(window, "tool.rectangle");
    drag(*window.canvas(), QPoint(300, 300), QPoint(420, 380));
    EXPECT_EQ(VantiroTest::visibleElements(store).size(), 3u);
    EXPECT_TRUE(window.isWindowModified());
    ASSERT_TRUE(chooseMenuItem(window, "File", "Save"));
    EXPECT_FALSE(window.isWindowModified());
    const auto reopened = VantiroDocument::open(path, VantiroTest::testDependencies());
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(VantiroTest::visibleElements(*(*reopened)->store()).size(), 3u);
}

TEST(DocumentBackgroundLoadWindow, AFailingFileTakesItsWindowAwayWithItsAlertAndTheLastEndsTheProgram) {
    VantiroTest::HeldDocumentLoad held;
    const VantiroTest::TemporaryFolder folder;
    VantiroTest::writeFile(folder.file("array.excalidraw"), "[1]");
    const std::string good = copyIn(folder, "two-rectangles.excalidraw", "plan.excalidraw");
    {
        LaunchedApp launched({folder.file("array.excalidraw"), good}, heldBy(held),
                             LaunchContent::notAwaited);
        ASSERT_TRUE(settleUntil([&] { return held.started() == 2; }));
        EXPECT_EQ(launched.windows().size(), 2u);
        held.release();
        ASSERT_TRUE(settleUntil([&] { return launched.app().loader().runningLoads() == 0; }));
        ASSERT_EQ(launched.prompts().problemsShown.size(), 1u);
        EXPECT_EQ(launched.prompts().problemsShown[0],
                  (DocumentProblem{"The document could not be opened because its structure is unsupported.",
                                   "array.excalidraw"}));
        DocumentView& window = launched.window();
        EXPECT_EQ(window.windowTitle().toStdString(), "plan.excalidraw[*] — Vantiro");
        EXPECT_EQ(launched.programEnds(), 0);
    }

    // Alone, the failing files end the program once their alerts have been shown; their windows are gone.
    LaunchedApp launched({folder.file("array.excalidraw"), folder.file("missing.excalidraw")});
    EXPECT_TRUE(launched.windows().empty());
    ASSERT_EQ(launched.prompts().problemsShown.size(), 2u);
    // The two reads are independent: either may fail first.
    const DocumentProblem missing{"The document could not be read because it is empty or corrupt.",
                                  "missing.excalidraw: No such file or directory"};
    EXPECT_TRUE(launched.prompts().problemsShown[0] == missing ||
                launched.prompts().problemsShown[1] == missing);
    EXPECT_EQ(launched.programEnds(), 1);
}

TEST(DocumentBackgroundLoadWindow, ClosingAWindowWhileItsFileIsReadLetsGoOfTheRead) {
    VantiroTest::HeldDocumentLoad held;
    const VantiroTest::TemporaryFolder folder;
    const std::string first = copyIn(folder, "two-rectangles.excalidraw", "first.excalidraw");
    const std::string second = copyIn(folder, "two-rectangles.excalidraw", "second.excalidraw");
    LaunchedApp launched({first, second}, heldBy(held), LaunchContent::notAwaited);
    ASSERT_TRUE(settleUntil([&] { return held.started() == 2; }));
    ASSERT_EQ(launched.windows().size(), 2u);

    // The window's own close button, then the menu's Close: no question, and each read stops.
    EXPECT_TRUE(launched.windows()[0]->close());
    settle();
    ASSERT_EQ(launched.windows().size(), 1u);
    EXPECT_EQ(launched.programEnds(), 0);
    ASSERT_TRUE(chooseMenuItem(*launched.windows()[0], "File", "Close"));
    EXPECT_TRUE(launched.windows().empty());
    EXPECT_TRUE(launched.prompts().savePromptsAsked.empty());
    EXPECT_EQ(launched.programEnds(), 1);
    ASSERT_TRUE(settleUntil([&] { return launched.app().loader().runningLoads() == 0; }));
    EXPECT_EQ(held.cancelled(), 2);
    EXPECT_TRUE(launched.prompts().problemsShown.empty()) << "a cancelled read is nobody's problem";
}

TEST(DocumentBackgroundLoadWindow, FileOpenAndAHandedOverFileLoadTheSameWay) {
    VantiroTest::HeldDocumentLoad held;
    const VantiroTest::TemporaryFolder folder;
    const std::string opened = copyIn(folder, "two-rectangles.excalidraw", "opened.excalidraw");
    const std::string handed = copyIn(folder, "far-left.excalidraw", "handed.excalidraw");
    LaunchedApp launched({}, heldBy(held), LaunchContent::notAwaited);
    DocumentView& untitled = launched.window();
    launched.prompts().filesToOpen = {opened};
    ASSERT_TRUE(chooseMenuItem(untitled, "File", "Open…"));
    launched.app().receiveLaunch({handed});
    settle();
    ASSERT_EQ(launched.windows().size(), 3u);
    DocumentView& openedWindow = *launched.windows()[1];
    DocumentView& handedWindow = *launched.windows()[2];
    EXPECT_TRUE(openedWindow.isLoading());
    EXPECT_TRUE(handedWindow.isLoading());
    EXPECT_EQ(handedWindow.windowTitle().toStdString(), "handed.excalidraw[*] — Vantiro");
    // Handing the same file over again raises its window rather than reading it twice.
    launched.app().receiveLaunch({handed});
    settle();
    EXPECT_EQ(launched.windows().size(), 3u);
    EXPECT_EQ(held.started(), 2);

    held.release();
    ASSERT_TRUE(settleUntil([&] { return !openedWindow.isLoading() && !handedWindow.isLoading(); }));
    EXPECT_EQ(VantiroTest::visibleElements(*openedWindow.dependencies().store()).size(), 2u);
    EXPECT_EQ(VantiroTest::visibleElements(*handedWindow.dependencies().store()).size(), 2u);
    EXPECT_NE(handedWindow.dependencies().viewportState()->viewport(), Viewport::initial());
}
