// The window's Paste as the clipboard changes under it: content another owner puts there enables Paste
// without the Edit menu being opened, and a program that holds the clipboard and no longer answers (here a
// run of this program that takes the clipboard and stops itself) never makes the window wait. The other
// programs need an X server: those cases run in the Xvfb entry only.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "Vantiro/Clipboard/GeneralCanvasPasteboard.hpp"
#include "Vantiro/Window/EditorWindowDependencies.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <functional>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

// "serving": the helper holds text on the clipboard and answers; "stalled": it stops itself at once.
constexpr const char* ownerVariable = "VANTIRO_CLIPBOARD_OWNER";
const QString servedText = QStringLiteral("Notes from another program");

bool isX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Turns the event loop until `done` holds (or a generous limit passes); whether it held.
bool turnUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
    return done();
}

bool isStopped(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the state follows the name's closing parenthesis.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line[close + 2] == 'T';
}

// Another X client holding the clipboard: this program again, running the helper below.
class OtherOwner {
public:
    explicit OtherOwner(const QString& mode) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(ownerVariable, mode);
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_brief=1", "--gtest_filter=ClipboardOwnerHelper.HoldsTheClipboard"});
        QByteArray output;
        holds_ = process_.waitForStarted(10'000) && turnUntil([&] {
                     output += process_.readAllStandardOutput();
                     return output.contains("clipboard-held") || process_.state() == QProcess::NotRunning;
                 }) &&
                 output.contains("clipboard-held");
        if (holds_ && mode == QLatin1String("stalled"))
            holds_ = turnUntil([this] { return isStopped(process_.processId()); });
    }
    ~OtherOwner() {
        // Only the process this test started, by its own id; a stopped one ends too.
        process_.kill();
        process_.waitForFinished(10'000);
        settle();
    }

    bool holdsTheClipboard() const { return holds_; }

private:
    QProcess process_;
    bool holds_ = false;
};

class ForeignClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        settle();
        window().dependencies().clipboard()->setPlayErrorSound([this] { ++beeps; });
    }

    DocumentView& window() { return launched.window(); }
    GeneralCanvasPasteboard* pasteboard() {
        return dynamic_cast<GeneralCanvasPasteboard*>(window().dependencies().pasteboard().get());
    }
    // Paste as the menu shows it now, without opening the menu.
    bool pasteShownEnabled() {
        const QAction* paste = shownMenuAction(window(), "Edit", "Paste");
        return paste != nullptr && paste->isEnabled();
    }

    std::vector<std::string> failureLines() const {
        std::vector<std::string> lines;
        for (const Log::Record& record : sink->records("com.vantiro.mac.app", "clipboard"))
            if (record.level == Log::Level::error)
                lines.push_back(record.message);
        return lines;
    }

    LaunchedApp launched{{VantiroTest::fixture("two-rectangles.excalidraw")}};
    int beeps = 0;
    std::shared_ptr<Log::TestSink> sink = std::make_shared<Log::TestSink>();
    Log::ScopedSink scoped{sink};
};

TEST_F(ForeignClipboard, PasteFollowsTheClipboardWithoutTheMenuBeingOpened) {
    ASSERT_NE(pasteboard(), nullptr) << "the window runs on the general clipboard";
    ASSERT_FALSE(pasteShownEnabled());

    // Text from another owner in this program.
    QGuiApplication::clipboard()->setText(QStringLiteral("Meeting notes"));
    EXPECT_TRUE(turnUntil([this] { return pasteShownEnabled(); }));
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(turnUntil([this] { return !pasteShownEnabled(); }));

    if (!isX11())
        return;
    // Text from another program, read when it is pasted.
    OtherOwner other(QStringLiteral("serving"));
    ASSERT_TRUE(other.holdsTheClipboard());
    EXPECT_TRUE(turnUntil([this] { return pasteShownEnabled(); }));
    ASSERT_TRUE(chooseMenuItem(window(), "Edit", "Paste"));
    ASSERT_TRUE(turnUntil(
        [this] { return VantiroTest::visibleElements(*window().dependencies().store()).size() == 3; }));
    const Element pasted = VantiroTest::visibleElements(*window().dependencies().store()).back();
    ASSERT_NE(pasted.kind().asText(), nullptr);
    EXPECT_EQ(pasted.kind().asText()->text(), servedText.toStdString());
    EXPECT_EQ(beeps, 0);
    saveScreenshot(window(), "window-pasted-from-another-program");
}

TEST_F(ForeignClipboard, AnOwnerThatDoesNotAnswerIsAnEmptyClipboardAndNeverWaitedFor) {
    if (!isX11())
        GTEST_SKIP() << "needs another X client: the Xvfb run";
    GeneralCanvasPasteboard* const general = pasteboard();
    ASSERT_NE(general, nullptr);
    OtherOwner other(QStringLiteral("stalled"));
    ASSERT_TRUE(other.holdsTheClipboard());
    // The question went to the background, which gave up on the owner after its bound.
    ASSERT_TRUE(turnUntil(
        [general] { return general->ownerAnswer() == GeneralCanvasPasteboard::OwnerAnswer::didNotAnswer; }));

    // An edit through the Edit menu: the menu is built as it opens, and again after the change.
    window().dependencies().session()->select({*ElementID::fromRawValue("r1")});
    window().refresh();
    ASSERT_TRUE(chooseMenuItem(window(), "Edit", "Delete"));
    EXPECT_EQ(VantiroTest::visibleElements(*window().dependencies().store()).size(), 1u);
    ASSERT_NE(menuAction(window(), "Edit", "Paste"), nullptr);
    EXPECT_FALSE(menuAction(window(), "Edit", "Paste")->isEnabled());
    // A paste asked all the same (the key's road into the window's controller) finds nothing to read.
    window().dependencies().clipboard()->paste();
    settle();
    EXPECT_EQ(VantiroTest::visibleElements(*window().dependencies().store()).size(), 1u);
    EXPECT_EQ(failureLines(),
              std::vector<std::string>{"clipboard failure category=noRepresentation bytes=0"});
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(general->mainThreadOwnerReads(), 0) << "the main thread never waited for the owner";
}

// The other program of the tests above, started by them with the owner variable set.
TEST(ClipboardOwnerHelper, HoldsTheClipboard) {
    const QString mode = qEnvironmentVariable(ownerVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "run by the foreign clipboard tests, in a program of its own";
    QGuiApplication::clipboard()->setText(servedText);
    ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    std::printf("clipboard-held\n");
    std::fflush(stdout);
    if (mode == QLatin1String("stalled"))
        std::raise(SIGSTOP);
    // Serves the clipboard until the test ends it; a helper left behind ends by itself.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace
