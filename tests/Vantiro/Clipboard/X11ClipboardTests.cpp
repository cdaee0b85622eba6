// Copy and paste through the real X11 clipboard: this program copies, and a second run of it, another X
// client, reads the selection over the X server and pastes. Runs in the Xvfb entry (QT_QPA_PLATFORM=xcb);
// elsewhere it is skipped. While the second program reads, this one turns its event loop to serve the
// selection requests, as the owning window of another application would.
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "Vantiro/Clipboard/CanvasClipboardController.hpp"
#include "Vantiro/Clipboard/GeneralCanvasPasteboard.hpp"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

namespace vantiro {

namespace {

using namespace VantiroTest;

// What the second program is to find: "fragment" (with the SHA-256 of the copied bytes) or "text".
constexpr const char* expectVariable = "VANTIRO_X11_CLIPBOARD_EXPECT";
// Lower-case hex. It is empty in the "text" run, which does not read it.
constexpr const char* digestVariable = "VANTIRO_X11_CLIPBOARD_SHA256";

// One window over the X11 clipboard whose visible canvas is 800 by 600 at the scene origin.
struct X11ClipboardWindow {
    explicit X11ClipboardWindow(std::shared_ptr<EditorStore> store)
        : objects(std::move(store)), pasteboard(offMainThread()),
          controller(ClipboardEditingActions(objects.session, *objects.store, objects.viewportState,
                                             objects.defaults),
                     pasteboard, ExcalidrawRestoreLimits::defaults(), testDependencies().providers,
                     offMainThread()) {
        // Sets the visible centre, where pastes land, to (400, 300).
        objects.viewportState.updateMetrics(*CanvasMetrics::make(*Rect::make(0, 0, 800, 600), 1.0));
        controller.setPlayErrorSound([this] { ++beeps; });
        controller.setOnPasteFinished(
            [this](std::optional<ClipboardOutcomeCategory> outcome) { finished.push_back(outcome); });
    }

    // Meant for one paste in each window: it waits for any entry in `finished`, so one left by an
    // earlier paste would end the wait at once.
    std::optional<ClipboardOutcomeCategory> pasteAndWait() {
        controller.paste();
        QElapsedTimer timer;
        timer.start();
        while (finished.empty() && timer.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(finished.empty()) << "the paste never finished";
        // A timeout returns a category, because nullopt would read as a paste that succeeded.
        return finished.empty() ? std::optional(ClipboardOutcomeCategory::noRepresentation) : finished.back();
    }

    // The types of another program's content come from the background.
    GeneralCanvasPasteboard::OwnerAnswer waitForOwnerAnswer() {
        QElapsedTimer timer;
        timer.start();
        while (pasteboard.ownerAnswer() == GeneralCanvasPasteboard::OwnerAnswer::asking &&
               timer.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // After 30 seconds without an answer this is still `asking`, which the caller's ASSERT_EQ
        // rejects.
        return pasteboard.ownerAnswer();
    }

    std::vector<Element> visibleElements() const { return VantiroTest::visibleElements(*objects.store); }

    EditorWindowObjects objects;
    GeneralCanvasPasteboard pasteboard;
    CanvasClipboardController controller;
    int beeps = 0;
    std::vector<std::optional<ClipboardOutcomeCategory>> finished;
};

// The platform name is known only once the application object exists.
bool isX11() {
    ensureApplication();
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Runs the pasting test in a program of its own and serves the clipboard until it ends; its exit code.
int pasteInAnotherProgram(const QString& expect, const QByteArray& digest = {}) {
    QProcess other;
    // Starting from this program's own environment passes on the display and the platform choice,
    // so the second program connects to the same X server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(expectVariable, expect);
    environment.insert(digestVariable, QString::fromLatin1(digest.toHex()));
    other.setProcessEnvironment(environment);
    // Lets the second program's test output appear with this one's, so a failure over there can be
    // read here.
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs this same executable with a filter that spells out the name of the pasting test; the
    // two have to be renamed together.
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_brief=1", "--gtest_filter=X11Clipboard.PastesWhatAnotherProgramPutOnTheClipboard"});
    // Negative results mark runs that gave no exit code of their own: -1 did not start, -2 was
    // killed after 60 seconds, -3 crashed. The callers accept only 0.
    if (!other.waitForStarted(10'000))
        return -1;
    QElapsedTimer timer;
    timer.start();
    // A plain waitForFinished would block the event loop. This program owns the selection and has
    // to answer the other one's requests, which would otherwise wait for data that never comes.
    while (other.state() != QProcess::NotRunning && timer.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (other.state() != QProcess::NotRunning) {
        other.kill();
        // Waits for the killed process to end, so the QProcess is not destroyed while it is still
        // running.
        other.waitForFinished();
        return -2;
    }
    return other.exitStatus() == QProcess::NormalExit ? other.exitCode() : -3;
}

Point landedCenter(const Element& element) {
    return *element.common().geometry.frame.center();
}

TEST(X11Clipboard, CopiesInOneProgramAndPastesInAnother) {
    // When the variable is set, this process is the one that was started to paste; going on would
    // start yet another program.
    if (!qEnvironmentVariableIsEmpty(expectVariable))
        GTEST_SKIP() << "the copying side";
    if (!isX11())
        GTEST_SKIP() << "needs an X server: the Xvfb run";

    const auto source = twoRectangles();
    X11ClipboardWindow from(source->store());
    from.objects.session.selectAll();
    from.controller.copy();
    ASSERT_EQ(from.beeps, 0);
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    // The digest is taken from what the clipboard really offers, so the other side is checked
    // against the bytes put up for transfer.
    const QByteArray bytes =
        held->data(QString::fromLatin1(ClipboardRepresentation::sceneFragmentIdentifier.data()));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(pasteInAnotherProgram("fragment", QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)),
              0);

    // Plain text that another program copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("Plain words"));
    EXPECT_EQ(pasteInAnotherProgram("text"), 0);
}

TEST(X11Clipboard, PastesWhatAnotherProgramPutOnTheClipboard) {
    const QString expect = qEnvironmentVariable(expectVariable);
    if (expect.isEmpty())
        GTEST_SKIP() << "run by the copying test, in a program of its own";
    // An ASSERT, not a skip: this run was started from an X11 session, so any other platform means
    // the environment did not come through.
    ASSERT_TRUE(isX11());
    X11ClipboardWindow to(VantiroDocument::makeNew(testDependencies())->store());
    const std::string fragmentType(ClipboardRepresentation::sceneFragmentIdentifier);
    const std::string plainType(ClipboardRepresentation::plainTextIdentifier);
    // The types come from another program, so nothing may be read before it has answered.
    ASSERT_EQ(to.waitForOwnerAnswer(), GeneralCanvasPasteboard::OwnerAnswer::answered);
    // Placed ahead of the direct data() calls below, so it speaks for the type query alone.
    EXPECT_EQ(to.pasteboard.mainThreadOwnerReads(), 0) << "the types were asked in the background";

    if (expect == QLatin1String("fragment")) {
        const std::vector<std::string> types = to.pasteboard.availableTypes();
        ASSERT_NE(std::find(types.begin(), types.end(), fragmentType), types.end());
        ASSERT_NE(std::find(types.begin(), types.end(), plainType), types.end());
        // The second argument is the largest size accepted, here 1,048,576 bytes; anything above
        // it comes back as an error.
        const auto fragment = to.pasteboard.data(fragmentType, 1 << 20);
        const auto text = to.pasteboard.data(plainType, 1 << 20);
        // Two layers have to hold: the read stayed within the limit, and the type was there at
        // all.
        ASSERT_TRUE(fragment.has_value() && fragment->has_value());
        ASSERT_TRUE(text.has_value() && text->has_value());
        EXPECT_EQ(**fragment, **text) << "the same bytes under the fragment type and as plain text";
        // Both sides are hex from toHex(), so they can be compared as they are.
        EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(**fragment), QCryptographicHash::Sha256)
                      .toHex(),
                  qgetenv(digestVariable));

        ASSERT_EQ(to.pasteAndWait(), std::nullopt);
        EXPECT_EQ(to.visibleElements().size(), 2u);
        EXPECT_EQ(to.objects.store->historyState().undo->label, "Paste");
    } else {
        ASSERT_EQ(to.pasteAndWait(), std::nullopt);
        ASSERT_EQ(to.visibleElements().size(), 1u);
        const Element text = to.visibleElements()[0];
        ASSERT_NE(text.kind().asText(), nullptr);
        EXPECT_EQ(text.kind().asText()->text(), "Plain words");
        // One element pasted by a new window sits at the start of the cascade, in the middle of
        // the 800 by 600 canvas.
        EXPECT_NEAR(landedCenter(text).x.value(), 400, 1e-9);
        EXPECT_NEAR(landedCenter(text).y.value(), 300, 1e-9);
    }
    EXPECT_EQ(to.beeps, 0);
}

} // namespace

} // namespace vantiro
