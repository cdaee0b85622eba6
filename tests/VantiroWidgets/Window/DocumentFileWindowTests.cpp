// A document's life with its file through the real window: it opens onto its content, a save asks before
// replacing what another program wrote, a long pasted text never stops the save, and the modified marker
// follows whether the drawing differs from its last save.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "DrawModel/Element/Bounds/StorableRange.hpp"
#include "DrawModel/Element/Payloads/TextElement.hpp"
#include "Vantiro/Window/EditorWindowDependencies.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>

#include <cstdlib>
#include <filesystem>
#include <utility>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

// Canvas pixels of the far-left fixture's blue fill (#1971c2), sampled every other pixel.
int filledPixels(EditorCanvasView& canvas) {
    const QImage image = canvas.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor colour = image.pixelColor(x, y);
            // Each channel may be off by at most 11, which lets blended or rounded colours
            // through: red 0x19 is 25, so 14 to 36 counts. All three channels must match. As only
            // every second pixel is read in both directions, a count of 1000 stands for roughly
            // 4000 canvas pixels.
            count += std::abs(colour.red() - 0x19) < 12 && std::abs(colour.green() - 0x71) < 12 &&
                             std::abs(colour.blue() - 0xc2) < 12
                         ? 1
                         : 0;
        }
    return count;
}

// Gives the test a file it may overwrite, leaving the fixture alone. The copy keeps the fixture's
// name, which the overwrite question is later checked against. copy_file throws when the target
// exists, so a folder takes each fixture only once.
std::string fileCopyIn(const VantiroTest::TemporaryFolder& folder, const std::string& fixtureName) {
    const std::string path = folder.file(fixtureName);
    std::filesystem::copy_file(VantiroTest::fixture(fixtureName), path);
    return path;
}

// The Edit menu's item whose title starts with the word ("Undo Rectangle"), as the menu shows it.
QAction* editMenuItem(DocumentView& window, const QString& word) {
    QMenu* edit = menu(window, "Edit");
    if (edit == nullptr)
        return nullptr;
    // Nothing pops the menu up here, so the signal is sent by hand before the titles are read;
    // whatever listens to it gets its chance to bring them up to date.
    emit edit->aboutToShow();
    for (QAction* action : edit->actions())
        if (action->text().startsWith(word))
            return action;
    return nullptr;
}

// Triggering a disabled QAction does nothing and reports nothing, so a missing or disabled item
// returns false and the caller's assertion can tell.
bool triggerEditItem(DocumentView& window, const QString& word) {
    QAction* action = editMenuItem(window, word);
    if (action == nullptr || !action->isEnabled())
        return false;
    action->trigger();
    settle();
    return true;
}

// Picks the tool on each call, so a second box does not depend on which tool the first one left
// active.
void drawBox(DocumentView& window, QPoint from, QPoint to) {
    clickToolBarButton(window, "tool.rectangle");
    drag(*window.canvas(), from, to);
}

// Works only on a drawing that starts empty: the first visible element of whatever kind ends the
// wait. The store is read again after settling, so running out of the 60 seconds gives false.
bool waitForTextElement(DocumentView& window) {
    QElapsedTimer timer;
    timer.start();
    while (VantiroTest::visibleElements(*window.dependencies().store()).empty() && timer.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
    return !VantiroTest::visibleElements(*window.dependencies().store()).empty();
}

} // namespace

TEST(DocumentFileWindow, ContentAwayFromTheOriginOpensOnScreen) {
    LaunchedApp launched({VantiroTest::fixture("far-left.excalidraw")});
    DocumentView& window = launched.window();
    settle();
    const Viewport viewport = window.dependencies().viewportState()->viewport();
    EXPECT_NE(viewport, Viewport::initial());
    // A zoom below 1 shows that the view was drawn back to take in the content, not merely moved
    // over to it.
    EXPECT_LT(viewport.zoom().value(), 1.0);
    EXPECT_GE(viewport.zoom().value(), 0.1);
    // Both rectangles are drawn: their fills cover a good part of the canvas.
    EXPECT_GT(filledPixels(*window.canvas()), 1000);
    saveScreenshot(window, "window-opened-far-content");
}

// The counterpart of the test above: content already in view must not move or zoom the window.
TEST(DocumentFileWindow, ContentAtTheOriginOpensAtTheInitialViewport) {
    LaunchedApp launched({VantiroTest::fixture("two-rectangles.excalidraw")});
    DocumentView& window = launched.window();
    settle();
    EXPECT_EQ(window.dependencies().viewportState()->viewport(), Viewport::initial());
}

TEST(DocumentFileWindow, SavingOverAFileReplacedOutsideAsksFirst) {
    // Declared before the app, as in the tests below: locals are destroyed in reverse order, so
    // the app is gone before the folder object is.
    const VantiroTest::TemporaryFolder folder;
    const std::string path = fileCopyIn(folder, "two-rectangles.excalidraw");
    LaunchedApp launched({path});
    DocumentView& window = launched.window();
    drawBox(window, QPoint(300, 300), QPoint(400, 380));
    ASSERT_TRUE(window.isWindowModified());

    // Another program saves its own version: a new file renamed over ours.
    const std::string theirs = VantiroTest::readFile(VantiroTest::fixture("far-left.excalidraw"));
    VantiroTest::writeFile(path + ".theirs", theirs);
    std::filesystem::rename(path + ".theirs", path);

    // The answer has to be in place before Save is chosen, since the question comes up during the
    // save.
    launched.prompts().overwrite = OverwriteChoice::cancel;
    ASSERT_TRUE(chooseMenuItem(window, "File", "Save"));
    ASSERT_EQ(launched.prompts().overwritesAsked.size(), 1u);
    EXPECT_EQ(launched.prompts().overwritesAsked[0],
              std::make_pair(std::string("two-rectangles.excalidraw"), OverwriteReason::changedOnDisk));
    // Cancelling must leave the other program's bytes as they are and the drawing still marked as
    // unsaved.
    EXPECT_EQ(VantiroTest::readFile(path), theirs);
    EXPECT_TRUE(window.isWindowModified());

    launched.prompts().overwrite = OverwriteChoice::overwrite;
    ASSERT_TRUE(chooseMenuItem(window, "File", "Save"));
    // The list keeps the first question, so two means that this save asked once more: an earlier
    // cancel does not settle the matter.
    EXPECT_EQ(launched.prompts().overwritesAsked.size(), 2u);
    EXPECT_NE(VantiroTest::readFile(path), theirs);
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(launched.prompts().problemsShown.empty());
}

TEST(DocumentFileWindow, ALongPastedLineDoesNotStopTheSave) {
    const VantiroTest::TemporaryFolder folder;
    LaunchedApp launched({});
    DocumentView& window = launched.window();
    // The defaults are copied, changed and put back before the paste, so that the new text takes
    // the largest size and the line becomes as wide as it can.
    DrawingDefaults large = window.dependencies().drawingDefaults()->drawingDefaults();
    large.textSize = TextSizeOption::extraLarge;
    window.dependencies().drawingDefaults()->update(large);
    // Wide letters with places to break: on one line far wider than the coordinates a document holds.
    std::string line;
    // Each round adds 10 characters, so the loop stops after 5000 rounds at exactly 50,000.
    while (line.size() < 50'000)
        line += "WWWW MMMM ";
    QGuiApplication::clipboard()->setText(QString::fromStdString(line));
    window.refresh();
    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Paste"));
    // The text may arrive after the menu call has returned, so the event loop has to run until the
    // store shows it. The front() below relies on the store not being empty.
    ASSERT_TRUE(waitForTextElement(window));
    const Element pasted = VantiroTest::visibleElements(*window.dependencies().store()).front();
    EXPECT_TRUE(StorableRange::holds(pasted));
    const TextElement* text = pasted.kind().asText();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->autoResize()) << "wrapped to a fixed width";
    // The wrapping must not leak into the text itself: the original keeps the line as pasted,
    // without added breaks.
    EXPECT_EQ(text->originalText(), line);

    // The drawing has no file yet, so Save needs a destination, given before the item is chosen.
    launched.prompts().saveDestination = folder.file("pasted.excalidraw");
    ASSERT_TRUE(chooseMenuItem(window, "File", "Save"));
    EXPECT_TRUE(launched.prompts().problemsShown.empty());
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(std::filesystem::exists(folder.file("pasted.excalidraw")));
    saveScreenshot(window, "window-pasted-long-line");
}

// The save falls after one step, the first box. Undo goes to step 0 and sets the marker, redo
// returns to 1 and clears it, the second box makes 2 and sets it, and the last undo comes back to
// 1 and clears it.
TEST(DocumentFileWindow, TheModifiedMarkerFollowsTheSavedPointThroughUndoAndRedo) {
    const VantiroTest::TemporaryFolder folder;
    const std::string path = fileCopyIn(folder, "two-rectangles.excalidraw");
    LaunchedApp launched({path});
    DocumentView& window = launched.window();
    drawBox(window, QPoint(300, 300), QPoint(400, 380));
    ASSERT_TRUE(chooseMenuItem(window, "File", "Save"));
    ASSERT_FALSE(window.isWindowModified());

    ASSERT_TRUE(triggerEditItem(window, "Undo"));
    EXPECT_TRUE(window.isWindowModified());
    ASSERT_TRUE(triggerEditItem(window, "Redo"));
    EXPECT_FALSE(window.isWindowModified()) << "redo back to the saved point";
    drawBox(window, QPoint(420, 300), QPoint(500, 380));
    EXPECT_TRUE(window.isWindowModified());
    ASSERT_TRUE(triggerEditItem(window, "Undo"));
    EXPECT_FALSE(window.isWindowModified()) << "undo back to the saved point";

    // Unchanged from its file: closing asks nothing.
    window.close();
    // The view may be destroyed once it has closed, so the checks after this go through launched
    // and no longer touch the window reference.
    settle();
    EXPECT_TRUE(launched.prompts().savePromptsAsked.empty());
    EXPECT_TRUE(launched.windows().empty());
}

TEST(DocumentFileWindow, TheMarkerStaysWhenTheWayBackToTheSavedPointIsGone) {
    const VantiroTest::TemporaryFolder folder;
    const std::string path = fileCopyIn(folder, "two-rectangles.excalidraw");
    LaunchedApp launched({path});
    DocumentView& window = launched.window();
    drawBox(window, QPoint(300, 300), QPoint(400, 380));
    ASSERT_TRUE(chooseMenuItem(window, "File", "Save"));
    ASSERT_TRUE(triggerEditItem(window, "Undo"));
    // A new edit after the undo drops the step that led back to the saved drawing.
    drawBox(window, QPoint(420, 300), QPoint(500, 380));
    ASSERT_TRUE(triggerEditItem(window, "Undo"));
    EXPECT_TRUE(window.isWindowModified()) << "the drawing as opened, not as saved";
    ASSERT_TRUE(triggerEditItem(window, "Redo"));
    // One step is done again, as many as at the save, but it is the second box and not the saved
    // one. A marker that compared only the number of steps would be cleared here by mistake.
    EXPECT_TRUE(window.isWindowModified());
    // Closing a changed drawing asks what to do; discard lets the window close without writing the
    // file.
    launched.prompts().saveChanges = SaveChangesChoice::discard;
    window.close();
    settle();
    EXPECT_EQ(launched.prompts().savePromptsAsked.size(), 1u);
}
