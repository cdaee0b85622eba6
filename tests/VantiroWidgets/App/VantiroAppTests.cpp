/*
 * Runs the whole application through LaunchedApp, given command-line arguments, and drives its
 * document windows with menu choices, tool bar clicks, mouse drags and keys. Results are read from
 * the window (title, modified mark, menu actions), from the store behind it, and from the files or
 * settings that a save or a restart leaves. Answers to dialogs are put in launched.prompts()
 * before the step that asks, and the same object records what was asked. Where a step may take
 * effect in a later turn of the event loop, settle() or a timed wait comes before the checks.
 */
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QTest>

#include <filesystem>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

// A copy of the two-rectangle fixture ("r1" at 10,20 and "r2") in the folder, so that saves never touch the
// fixture itself.
std::string twoRectanglesIn(const VantiroTest::TemporaryFolder& folder, const std::string& name) {
    const std::string path = folder.file(name);
    // copy_file throws when the target exists, so each name can be used once per folder.
    std::filesystem::copy_file(VantiroTest::fixture("two-rectangles.excalidraw"), path);
    return path;
}

// Elements flagged isDeleted can still be in the snapshot, so the size of its element list would
// not show what a cut or an undo took away.
std::size_t visibleElements(const EditorStore& store) {
    std::size_t count = 0;
    for (const Element& element : store.snapshot().elements)
        count += element.common().isDeleted ? 0 : 1;
    return count;
}

// A file that can't be opened is recorded as a failure with its path and gives an empty scene, so
// the caller's comparison still runs instead of reading an empty result. EXPECT is used because
// ASSERT can't return from a function with a value.
SceneSnapshot reloaded(const std::string& path) {
    auto document = VantiroDocument::open(path, VantiroTest::testDependencies());
    EXPECT_TRUE(document.has_value()) << path;
    return document ? (*document)->snapshot() : SceneSnapshot{};
}

// The canvas pixels that differ from its top-left corner, which shows the background.
int inkedPixels(EditorCanvasView& canvas) {
    // Samples every second pixel of every second row, about a quarter of the image: 200 by 100
    // pixels give 100 × 50 = 5000 samples. A sample counts only if it differs from the background
    // and is darker than grey 120, so faint tints are left out. Callers should compare with a
    // rough threshold, not an exact number.
    const QImage image = canvas.grab().toImage();
    const QRgb background = image.pixel(2, 2);
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            count += image.pixel(x, y) != background && qGray(image.pixel(x, y)) < 120 ? 1 : 0;
    return count;
}

// Picks the tool on each call, so callers needn't know which tool the last drag left active. The
// points are in canvas coordinates. With release false the button stays down and the gesture keeps
// running; the caller has to send the mouse release itself.
void drawRectangle(DocumentView& window, QPoint from, QPoint to, bool release = true) {
    clickToolBarButton(window, "tool.rectangle");
    drag(*window.canvas(), from, to, release);
}

} // namespace

TEST(VantiroApp, DefaultWindowSizeIsThePreferredSizeWithinTheScreen) {
    struct Case {
        const char* label;
        std::optional<QSize> screen;
        QSize expected;
    };
    // Width and height are limited separately: a 1200 by 400 screen gives min(1100, 1200) by
    // min(546, 400), so 1100 by 400. Without a screen the preferred 1100 by 546 is used as it is.
    const Case cases[] = {
        {"large screen", QSize(1440, 875), QSize(1100, 546)},
        {"small screen", QSize(1024, 500), QSize(1024, 500)},
        {"wide and low", QSize(1200, 400), QSize(1100, 400)},
        {"no screen", std::nullopt, QSize(1100, 546)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(VantiroApp::defaultWindowSize(c.screen), c.expected);
    }
}

TEST(VantiroApp, FileOnTheCommandLineOpensWithItsDrawingAndNoUntitledWindow) {
    const VantiroTest::TemporaryFolder folder;
    const std::string first = twoRectanglesIn(folder, "plan.excalidraw");
    const std::string second = twoRectanglesIn(folder, "other.excalidraw");
    LaunchedApp launched({first});
    DocumentView& window = launched.window();
    // "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it unreplaced, so it
    // is part of each expected title whether or not the document has changes.
    EXPECT_EQ(window.windowTitle().toStdString(), "plan.excalidraw[*] — Vantiro");
    EXPECT_EQ(visibleElements(*window.dependencies().store()), 2u);
    EXPECT_GT(inkedPixels(*window.canvas()), 100);
    saveScreenshot(window, "window-opened-file");

    // New and Open make further windows; opening an open file brings its window back instead.
    ASSERT_TRUE(chooseMenuItem(window, "File", "New"));
    EXPECT_EQ(launched.windows().size(), 2u);
    // The answer has to be in place before the menu item is chosen, because the file dialog is
    // answered from it.
    launched.prompts().filesToOpen = {second};
    ASSERT_TRUE(chooseMenuItem(window, "File", "Open…"));
    launched.prompts().filesToOpen = {first};
    ASSERT_TRUE(chooseMenuItem(window, "File", "Open…"));
    std::vector<std::string> titles;
    for (DocumentView* open : launched.windows())
        titles.push_back(open->windowTitle().toStdString());
    // Three titles, not four: choosing plan.excalidraw again added no window. The comparison also
    // fixes the order, which is the order of opening.
    EXPECT_EQ(titles, (std::vector<std::string>{"plan.excalidraw[*] — Vantiro", "Untitled[*] — Vantiro",
                                                "other.excalidraw[*] — Vantiro"}));
    EXPECT_TRUE(launched.prompts().problemsShown.empty());
}

TEST(VantiroApp, DrawingMarksTheWindowModifiedAndSaveWritesWhatReloads) {
    const VantiroTest::TemporaryFolder folder;
    LaunchedApp launched({});
    DocumentView& window = launched.window();
    drawRectangle(window, QPoint(100, 100), QPoint(260, 200));
    EXPECT_EQ(visibleElements(*window.dependencies().store()), 1u);
    EXPECT_TRUE(window.isWindowModified());
    saveScreenshot(window, "window-drawn-modified");

    // A new document has no file yet, so Save needs a destination from the prompt.
    launched.prompts().saveDestination = folder.file("drawn.excalidraw");
    ASSERT_TRUE(chooseMenuItem(window, "File", "Save"));
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(window.windowTitle().toStdString(), "drawn.excalidraw[*] — Vantiro");
    // Compares the whole scene, not just the element count, so anything the file loses or changes
    // on the way shows up here.
    EXPECT_TRUE(reloaded(folder.file("drawn.excalidraw")) == window.dependencies().store()->snapshot());

    // Closing with unsaved changes asks; Cancel keeps the window and its document, Don't Save closes.
    drawRectangle(window, QPoint(300, 120), QPoint(380, 220));
    ASSERT_TRUE(window.isWindowModified());
    launched.prompts().saveChanges = SaveChangesChoice::cancel;
    ASSERT_TRUE(chooseMenuItem(window, "File", "Close"));
    // The prompt is given the plain file name, without the placeholder and the application name of
    // the window title.
    EXPECT_EQ(launched.prompts().savePromptsAsked, std::vector<std::string>{"drawn.excalidraw"});
    ASSERT_EQ(launched.windows().size(), 1u);
    EXPECT_TRUE(window.isVisible());

    // The window's own close button goes the same way.
    EXPECT_FALSE(window.close());
    // The list keeps growing over the test: one prompt from the menu's Close and one from close(),
    // which returns false because Cancel refused it.
    EXPECT_EQ(launched.prompts().savePromptsAsked.size(), 2u);
    EXPECT_EQ(launched.windows().size(), 1u);

    launched.prompts().saveChanges = SaveChangesChoice::discard;
    EXPECT_TRUE(window.close());
    // The window leaves the application's list only after this. It was the last one, so the
    // program is asked to end, exactly once over the whole test.
    settle();
    EXPECT_TRUE(launched.windows().empty());
    EXPECT_EQ(launched.programEnds(), 1);
}

TEST(VantiroApp, UndoAndRedoCarryTheStoresTransactionNamesAndWalkTheHistory) {
    LaunchedApp launched({});
    DocumentView& window = launched.window();
    EditorStore& store = *window.dependencies().store();
    std::vector<std::string> labels;
    // Collects the label of each committed change, so that the menu texts below are compared with
    // what the store reported and not with fixed words. Other kinds of store event fall through
    // the get_if.
    QObject::connect(&window.dependencies().session()->storeNotifier(), &EditorStoreNotifier::storeEvent,
                     &window, [&](const EditorStoreEvent& event) {
                         if (const auto* durable =
                                 std::get_if<EditorStoreEvent::DurableDocumentChanged>(&event.value))
                             labels.push_back(durable->label);
                     });
    drawRectangle(window, QPoint(100, 100), QPoint(260, 200));
    drawRectangle(window, QPoint(300, 100), QPoint(420, 220));
    // One label per drag: the mouse moves within a drag must not make changes of their own.
    ASSERT_EQ(labels.size(), 2u);
    ASSERT_FALSE(labels.back().empty());
    EXPECT_EQ(visibleElements(store), 2u);

    QAction* undo = menuAction(window, "Edit", "Undo " + labels.back());
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->shortcut().toString().toStdString(), "Ctrl+Z");
    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Undo " + labels.back()));
    EXPECT_EQ(visibleElements(store), 1u);
    // Undo goes backwards, so the last label comes first. Both drags use the same tool and may
    // carry equal labels; the element counts 2, 1, 0 and then 2 again are what prove the walk.
    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Undo " + labels.front()));
    EXPECT_EQ(visibleElements(store), 0u);
    // With nothing left to undo the item is found under its bare name and is disabled. Redo does
    // the same at the other end of the history.
    EXPECT_FALSE(menuAction(window, "Edit", "Undo")->isEnabled());
    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Redo " + labels.front()));
    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Redo " + labels.back()));
    EXPECT_EQ(visibleElements(store), 2u);
    EXPECT_FALSE(menuAction(window, "Edit", "Redo")->isEnabled());
}

TEST(VantiroApp, RefusedUndoAttachmentKeepsEditsMarkedModified) {
    LaunchedApp launched({});
    DocumentView& window = launched.window();
    // The attachment made at launch succeeds because the store has no history yet; the drawing
    // below changes that.
    EXPECT_TRUE(window.undoCoordinator().isAttached());
    drawRectangle(window, QPoint(100, 100), QPoint(260, 200));

    // A new undo manager once the store has history: the attachment is refused and Undo goes away.
    window.setUndoManager(std::make_shared<UndoManager>());
    settle();
    EXPECT_FALSE(window.undoCoordinator().isAttached());
    EXPECT_FALSE(menuAction(window, "Edit", "Undo")->isEnabled());
    EXPECT_TRUE(window.isWindowModified());

    // Edits made without undo still mark the window, and closing still asks.
    launched.prompts().saveDestination =
        launched.app().documents().path(*launched.app().documents().active());
    drawRectangle(window, QPoint(300, 100), QPoint(420, 220));
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_FALSE(menuAction(window, "Edit", "Undo")->isEnabled());
    launched.prompts().saveChanges = SaveChangesChoice::cancel;
    EXPECT_FALSE(window.close());
    // The document was never saved, so the prompt calls it "Untitled". Cancel leaves the window
    // open.
    EXPECT_EQ(launched.prompts().savePromptsAsked, std::vector<std::string>{"Untitled"});
}

TEST(VantiroApp, DrawingDefaultsPersistAcrossARestartInTheSuiteNamedAtLaunch) {
    // Both launches get the same suite name; it is what links the second to the settings of the
    // first.
    const std::vector<std::string> arguments{"-VantiroDrawingDefaultsSuite", "window-test-suite"};
    DrawingDefaults red = DrawingDefaults::standard();
    red.strokeColor = StyleColor::rgb(0xe0, 0x31, 0x31);
    {
        // The first application is gone at the end of this block, before the second starts, so the
        // second has to get the red from what was persisted.
        LaunchedApp first(arguments);
        first.app().drawingDefaults()->update(red);
    }
    LaunchedApp second(arguments);
    EXPECT_EQ(second.app().drawingDefaults()->drawingDefaults(), red);
    // The window draws with them.
    DocumentView& window = second.window();
    drawRectangle(window, QPoint(100, 100), QPoint(260, 200));
    const ElementList& elements = window.dependencies().store()->snapshot().elements;
    ASSERT_EQ(elements.size(), 1u);
    // The element holds its stroke colour as text while the defaults hold a StyleColor, so the
    // default is turned into its hex string for the comparison.
    EXPECT_EQ(elements.begin()->common().style.strokeColor().rawValue, red.strokeColor.hexString());

    // A launch with another suite name still sees the standard defaults, even while the second
    // application is running with red ones.
    LaunchedApp otherSuite({"-VantiroDrawingDefaultsSuite", "window-test-other"});
    EXPECT_EQ(otherSuite.app().drawingDefaults()->drawingDefaults(), DrawingDefaults::standard());
}

TEST(VantiroApp, GridSnappingStartsOffOnlyWithTheLaunchFlag) {
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        bool snapping;
    };
    // The third case puts the flag behind an option that takes a value: "s" must be taken as the
    // suite's name without the flag after it being lost.
    const Case cases[] = {
        {"no flag", {}, true},
        {"flag", {"-VantiroStartWithGridSnappingOff"}, false},
        {"flag after a file option",
         {"-VantiroDrawingDefaultsSuite", "s", "-VantiroStartWithGridSnappingOff"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LaunchedApp launched(c.arguments);
        DocumentView& window = launched.window();
        EXPECT_EQ(window.dependencies().session()->isGridSnappingEnabled(), c.snapping);
        // The menu's check mark is compared as well as the session, since the two could drift
        // apart.
        EXPECT_EQ(menuAction(window, "View", "Grid/Snap to Grid")->isChecked(), c.snapping);
        // A new window of the same run starts the same way.
        ASSERT_TRUE(chooseMenuItem(window, "File", "New"));
        ASSERT_EQ(launched.windows().size(), 2u);
        EXPECT_EQ(launched.windows().back()->dependencies().session()->isGridSnappingEnabled(), c.snapping);
    }
}

TEST(VantiroApp, SavingDuringADragWritesTheSceneBeforeTheDrag) {
    const VantiroTest::TemporaryFolder folder;
    const std::string path = twoRectanglesIn(folder, "plan.excalidraw");
    // Read through the same loader as the later check, so both sides of the comparison have been
    // through the same decoding.
    const SceneSnapshot before = reloaded(path);
    LaunchedApp launched({path});
    DocumentView& window = launched.window();
    // The button stays down, so the new rectangle exists only as the store's gesture preview while
    // Save runs.
    drawRectangle(window, QPoint(300, 300), QPoint(460, 420), false);
    ASSERT_TRUE(window.dependencies().store()->gesturePreview().has_value());

    ASSERT_TRUE(chooseMenuItem(window, "File", "Save"));
    EXPECT_TRUE(reloaded(path) == before);

    QTest::mouseRelease(window.canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(460, 420));
    settle();
    // The two from the file plus the drawn one: saving neither cancelled the drag nor ended it
    // early. The rectangle is committed after the save, so the window counts as modified again.
    EXPECT_EQ(visibleElements(*window.dependencies().store()), 3u);
    EXPECT_TRUE(window.isWindowModified());
}

TEST(VantiroApp, CutCopyAndPasteFromTheEditMenuGoThroughTheClipboard) {
    const VantiroTest::TemporaryFolder folder;
    LaunchedApp launched({twoRectanglesIn(folder, "plan.excalidraw")});
    DocumentView& window = launched.window();
    EditorStore& store = *window.dependencies().store();
    EXPECT_FALSE(menuAction(window, "Edit", "Copy")->isEnabled());
    // Selects on the session directly; the settle() after it lets the Edit menu catch up, as Cut
    // can't be chosen while it is disabled.
    window.dependencies().session()->selectAll();
    settle();

    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Cut"));
    EXPECT_EQ(visibleElements(store), 0u);
    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Paste"));
    // The paste decodes off the main thread and lands in a later turn.
    QTRY_COMPARE_WITH_TIMEOUT(visibleElements(store), 2u, 5000);
    // No new selection is needed before this Copy, because a paste leaves its new elements
    // selected. Two elements copied and pasted on top of the two present make four.
    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Copy"));
    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Paste"));
    QTRY_COMPARE_WITH_TIMEOUT(visibleElements(store), 4u, 5000);
}

TEST(VantiroApplicationDelegate, APlainLaunchClosesOpenFileDialogsBeforeItsUntitledWindow) {
    const VantiroTest::TemporaryFolder folder;
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        bool dialogStaysOpen;
        const char* title;
    };
    // The two launches differ only in the file argument: without one the dialog is closed and an
    // untitled window opens, with one the dialog stays and the file's window opens.
    const Case cases[] = {
        {"plain launch", {}, false, "Untitled[*] — Vantiro"},
        {"launch with a file",
         {twoRectanglesIn(folder, "plan.excalidraw")},
         true,
         "plan.excalidraw[*] — Vantiro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new dialog for each case, shown before the launch so that it is already open when the
        // application starts. The Qt-drawn version is used, so that no system dialog is involved.
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        LaunchedApp launched(c.arguments);
        EXPECT_EQ(dialog.isVisible(), c.dialogStaysOpen);
        EXPECT_EQ(launched.window().windowTitle().toStdString(), c.title);
    }
}

TEST(VantiroApp, KeysReachTheMenusShortcutsAndTheCanvasTools) {
    LaunchedApp launched({});
    DocumentView& window = launched.window();
    // Menu shortcuts work in the active window and tool keys go to the widget with the focus, so
    // both are set before any key is sent.
    QApplication::setActiveWindow(&window);
    window.canvas()->setFocus();
    settle();

    // A tool key on the canvas: the session and the tool bar follow.
    QTest::keyClick(window.canvas(), Qt::Key_R);
    settle();
    EXPECT_EQ(window.dependencies().session()->activeTool(), ToolID::rectangle);
    // Index 2 is the rectangle's place in the tool bar; reordering the tools means changing it
    // here.
    EXPECT_TRUE(window.toolBar()->toolActions()[2]->isChecked());

    // No tool bar click comes before this drag, so a rectangle appears only if the R key really
    // chose the tool.
    drag(*window.canvas(), QPoint(100, 100), QPoint(260, 200));
    EditorStore& store = *window.dependencies().store();
    ASSERT_EQ(visibleElements(store), 1u);
    // The key is sent to the canvas, yet has to end up at the Edit menu's Undo; with Shift added
    // it is Redo.
    QTest::keyClick(window.canvas(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(visibleElements(store), 0u);
    QTest::keyClick(window.canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(visibleElements(store), 1u);
}
