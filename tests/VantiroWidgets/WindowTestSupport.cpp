/*
 * Launches the application for a test and drives its windows through the same menus, buttons and
 * mouse events a person uses. A launch puts the settings in a temporary folder, hands the
 * application its scripted prompts and waits for the files to load. The helpers that act on a
 * window end by settling, so a test can read the outcome as soon as they return. Settling handles
 * what is already queued; work that finishes later needs settleUntil() with a condition.
 */
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>

#include <cstdlib>

namespace vantiro::WindowTest {

namespace {

// The settings folder of every launch in the program: the user's real settings are never touched.
VantiroTest::SettingsFolder& settingsFolder() {
    // Made on the first launch and kept until the program ends, so settings stored by one launch
    // are there for the next.
    static VantiroTest::SettingsFolder folder;
    return folder;
}

// Takes one part of the path at a time: "Grid/Show Grid" finds the entry "Grid", then looks for
// "Show Grid" in its submenu. An entry with the right title but no submenu is passed over while
// parts remain.
QAction* findAction(QMenu& menu, const QString& path) {
    const qsizetype slash = path.indexOf('/');
    const QString head = slash < 0 ? path : path.left(slash);
    for (QAction* action : menu.actions()) {
        if (action->text() != head)
            continue;
        if (slash < 0)
            return action;
        if (QMenu* submenu = action->menu())
            return findAction(*submenu, path.mid(slash + 1));
    }
    return nullptr;
}

} // namespace

LaunchedApp::LaunchedApp(std::vector<std::string> arguments, VantiroAppOptions options,
                         LaunchContent content) {
    (void)settingsFolder();
    // The application takes ownership of the prompts, so a plain pointer is kept before the move;
    // it is good only while the application lives.
    auto prompts = std::make_unique<ScriptedPrompts>();
    prompts_ = prompts.get();
    options.prompts = std::move(prompts);
    // Counts the request instead of ending the test program. The lambda shares ownership of the
    // counter, so a late call still has somewhere to count.
    options.endProgram = [ends = programEnds_] { ++*ends; };
    // Zero means the test gave no budget; any other value is kept.
    if (options.threadBudget == 0)
        options.threadBudget = 2;
    app_ = std::make_unique<VantiroApp>(std::move(arguments), std::move(options));
    app_->finishLaunching();
    settle();
    // A file that fails to load also stops counting as running, so this waits for the reading to
    // end, not for it to succeed.
    if (content == LaunchContent::awaited) {
        EXPECT_TRUE(settleUntil([this] { return app_->loader().runningLoads() == 0; }))
            << "the files given at launch were not read";
    }
}

LaunchedApp::~LaunchedApp() {
    // The application goes first, then settling clears the events and deferred deletions it left,
    // so they do not run in the next test.
    app_.reset();
    settle();
}

DocumentView& LaunchedApp::window() const {
    const std::vector<DocumentView*> open = windows();
    // Records a failure and goes on: with two windows the first is returned, with none there is
    // nothing to refer to and the program aborts.
    EXPECT_EQ(open.size(), 1u);
    if (open.empty())
        std::abort();
    return *open.front();
}

void settle() {
    // Handling one event can post another, such as a layout followed by a repaint, so one turn may
    // not be enough.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    // Called from outside an event loop, processEvents() leaves deleteLater() objects waiting, so
    // their deletion is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool settleUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 60'000)
            return false;
        // Keeps the event loop running between checks, so results from other threads can arrive.
        QTest::qWait(5);
    }
    settle();
    return true;
}

QMenu* menu(DocumentView& window, const std::string& title) {
    for (QMenu* found : window.menus().menus())
        if (found->title() == QString::fromStdString(title))
            return found;
    return nullptr;
}

QAction* menuAction(DocumentView& window, const std::string& menuTitle, const std::string& path) {
    QMenu* found = menu(window, menuTitle);
    if (found == nullptr)
        return nullptr;
    // What Qt does before the menu shows: the menu is built again from a fresh model.
    emit found->aboutToShow();
    return findAction(*found, QString::fromStdString(path));
}

QAction* shownMenuAction(DocumentView& window, const std::string& menuTitle, const std::string& path) {
    QMenu* found = menu(window, menuTitle);
    return found == nullptr ? nullptr : findAction(*found, QString::fromStdString(path));
}

bool chooseMenuItem(DocumentView& window, const std::string& menuTitle, const std::string& path) {
    QAction* action = menuAction(window, menuTitle, path);
    // Triggering a disabled action does nothing, so it is reported as false rather than as a
    // choice made.
    if (action == nullptr || !action->isEnabled())
        return false;
    action->trigger();
    settle();
    return true;
}

// A failed assertion leaves only this function, and the test that called it carries on.
void activate(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
}

void drag(QWidget& canvas, QPoint from, QPoint to, bool release) {
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
    constexpr int steps = 8;
    // Moves in eighths of the way: from (0, 0) to (80, 40) the first stop is (10, 5) and the last
    // is the end point itself. Without a release the button stays down, so a test can look at the
    // drag midway.
    for (int step = 1; step <= steps; ++step)
        QTest::mouseEvent(QTest::MouseMove, &canvas, Qt::NoButton, Qt::NoModifier,
                          from + (to - from) * step / steps);
    if (release)
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, to);
    settle();
}

void clickToolBarButton(DocumentView& window, const std::string& identifier) {
    QWidget* button = window.toolBar()->findChild<QWidget*>(QString::fromStdString(identifier));
    ASSERT_NE(button, nullptr) << identifier;
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

std::string saveScreenshot(QWidget& window, const std::string& name) {
    settle();
    // The suffix lets runs with different settings keep their pictures side by side; when it is
    // not set, the name is used alone.
    const char* suffix = std::getenv("VANTIRO_SCREENSHOT_SUFFIX");
    QDir().mkpath(VANTIRO_SCREENSHOT_DIRECTORY);
    const std::string path =
        std::string(VANTIRO_SCREENSHOT_DIRECTORY) + "/" + name + (suffix ? suffix : "") + ".png";
    EXPECT_TRUE(window.grab().save(QString::fromStdString(path))) << path;
    return path;
}

} // namespace vantiro::WindowTest
