/*
 * Drives one export from the File menu to a file on disk. The test opens the dialog, waits until
 * background preparation enables its Save button, points the file browser at a temporary folder
 * and clicks Save. It then follows the export controller from busy back to available. Export must
 * stay disabled in the menu from the opening of the dialog until the job has ended.
 */
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "Vantiro/Window/DocumentView.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

// The search by name may also find a dialog that is no longer shown, so only a visible one counts.
QDialog* exportDialog(DocumentView& window) {
    for (QDialog* dialog : window.findChildren<QDialog*>("export.panel"))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// The background preparation and job run on the application's executor; their results come back through
// the event loop. The test's own time limit ends a hang.
template <class Condition> bool waitFor(Condition condition) {
    const QDeadlineTimer deadline(20'000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Asked once more after the loop, so a result that came in with the last events counts even if
    // the deadline has passed.
    return condition();
}

TEST(DocumentViewExport, FileExportOpensTheDialogOnTheWindowAndIsUnavailableWhileAnExportRuns) {
    const VantiroTest::TemporaryFolder folder;
    LaunchedApp launched({VantiroTest::fixture("two-rectangles.excalidraw")});
    DocumentView& window = launched.window();
    ASSERT_TRUE(chooseMenuItem(window, "File", "Export…"));

    QDialog* dialog = exportDialog(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &window);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    for (const char* identifier :
         {"export.format", "export.scope", "export.background", "export.padding", "export.status"})
        EXPECT_NE(dialog->findChild<QWidget*>(identifier), nullptr) << identifier;
    auto* browser = dialog->findChild<QFileDialog*>();
    ASSERT_NE(browser, nullptr);
    auto* name = browser->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "two-rectangles.svg");
    auto* save = dialog->findChild<QPushButton*>("export.save");
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(waitFor([&] { return save->isEnabled(); }));
    // The item is already disabled while the dialog is open, before a job has started.
    EXPECT_FALSE(menuAction(window, "File", "Export…")->isEnabled());
    saveScreenshot(*dialog, "window-export-dialog");

    browser->setDirectory(QString::fromStdString(folder.path().string()));
    name->setText("Exported");
    QTest::mouseClick(save, Qt::LeftButton);
    // Checked straight after the click: running the event loop first could let the job finish and
    // hide the busy state.
    EXPECT_FALSE(window.dependencies().exportController()->isExportAvailable());
    EXPECT_FALSE(menuAction(window, "File", "Export…")->isEnabled());
    ASSERT_TRUE(waitFor([&] { return window.dependencies().exportController()->isExportAvailable(); }));
    settle();
    EXPECT_TRUE(menuAction(window, "File", "Export…")->isEnabled());
    int written = 0;
    // The name was typed without an extension, so files are matched by stem: Exported.svg counts
    // as Exported. Exactly one may be written.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        written += entry.path().stem() == "Exported" ? 1 : 0;
    EXPECT_EQ(written, 1);
}

} // namespace
