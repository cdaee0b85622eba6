/*
 * Drives the canvas clipboard controller through the process-wide Qt clipboard, or through a fake
 * pasteboard, and checks what reaches the store, the undo history, the selection, the error log
 * and the beep count. A window joins a session, a store, a pasteboard and a controller; windows in
 * one process share the one clipboard, so a copy in one can be pasted in another. A paste decodes
 * in the background and lands through the event loop, so tests turn that loop until the finish
 * callback reports. Where timing matters, a test passes in a queue instead of a thread and runs
 * the import itself.
 */
#include "tests/Vantiro/VantiroTestSupport.hpp"

#include "DrawEditor/Viewport/CanvasMetrics.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "Vantiro/Clipboard/CanvasClipboardController.hpp"
#include "Vantiro/Clipboard/GeneralCanvasPasteboard.hpp"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

#include <deque>
#include <functional>

namespace vantiro {

namespace {

using namespace VantiroTest;

// Held as a std::string because QString::fromStdString and the type lists compared below need one.
const std::string fragmentType(ClipboardRepresentation::sceneFragmentIdentifier);

// The parse result is dereferenced unchecked, so pass only text that fromRawValue accepts.
ElementID id(const std::string& text) {
    return *ElementID::fromRawValue(text);
}

// A window whose visible canvas is 800 by 600 at the scene origin: pastes land around (400, 300).
struct ClipboardWindow {
    // By default the import runs off the main thread. A test can pass a function that merely
    // stores the work, and so decide when, and on which thread, it runs.
    explicit ClipboardWindow(std::shared_ptr<EditorStore> store,
                             ExcalidrawRestoreLimits limits = ExcalidrawRestoreLimits::defaults(),
                             CanvasClipboardController::BackgroundStart background = offMainThread())
        : objects(std::move(store)), pasteboard(offMainThread()),
          controller(ClipboardEditingActions(objects.session, *objects.store, objects.viewportState,
                                             objects.defaults),
                     pasteboard, limits, testDependencies().providers, std::move(background)) {
        objects.viewportState.updateMetrics(*CanvasMetrics::make(*Rect::make(0, 0, 800, 600), 1.0));
        // Both callbacks capture `this`, so a window has to stay where it was built; it must not
        // be moved or copied afterwards.
        controller.setPlayErrorSound([this] { ++beeps; });
        controller.setOnPasteFinished(
            [this](std::optional<ClipboardOutcomeCategory> category) { finished.push_back(category); });
    }

    // Pastes and waits until that paste has finished.
    std::optional<ClipboardOutcomeCategory> pasteAndWait() {
        // `finished` keeps the entries of earlier pastes, so the end of this one shows only as
        // growth past the count taken here. Testing for a non-empty list would return at once on a
        // second paste.
        const std::size_t before = finished.size();
        controller.paste();
        QElapsedTimer timer;
        timer.start();
        // The result comes back to this thread as an event, so sleeping here would never see it. A
        // paste that is refused inside paste() has already added its entry and skips the loop.
        while (finished.size() == before && timer.elapsed() < 20'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_GT(finished.size(), before) << "the paste never finished";
        return finished.size() > before ? finished.back() : std::nullopt;
    }

    std::vector<Element> visibleElements() const { return VantiroTest::visibleElements(*objects.store); }

    // The order of these members matters: the controller is constructed from `objects` and
    // `pasteboard`, so both must be declared before it, and they are then destroyed after it.
    EditorWindowObjects objects;
    GeneralCanvasPasteboard pasteboard;
    CanvasClipboardController controller;
    int beeps = 0;
    // One entry for each finished paste, in the order they finished: nullopt when it landed,
    // otherwise the category of the failure.
    std::vector<std::optional<ClipboardOutcomeCategory>> finished;
};

// The returned shared_ptr keeps the store alive without the caller holding on to the document.
std::shared_ptr<EditorStore> emptyStore() {
    return VantiroDocument::makeNew(testDependencies())->store();
}

Point centerOf(const Element& element) {
    return *element.common().geometry.frame.center();
}

class CanvasClipboardControllerTest : public ::testing::Test {
protected:
    // The clipboard can be reached only once the application object exists, so that comes first.
    // Clearing is needed because the clipboard outlives each test and would hand its content to
    // the next.
    void SetUp() override {
        ensureApplication();
        QGuiApplication::clipboard()->clear();
    }

    // Must be declared before `scoped`, whose initialiser reads it. Both live as long as the
    // fixture, so what the test body logs ends up here.
    std::shared_ptr<Log::TestSink> sink = std::make_shared<Log::TestSink>();
    Log::ScopedSink scoped{sink};

    // Keeps only the error records, so tests can compare exact lists whatever else is logged at
    // other levels under the same category.
    std::vector<std::string> failureLines() const {
        std::vector<std::string> lines;
        for (const Log::Record& record : sink->records("com.vantiro.mac.app", "clipboard"))
            if (record.level == Log::Level::error)
                lines.push_back(record.message);
        return lines;
    }
};

// The cascade belongs to the clipboard content. The first paste centres on (400, 300), the second
// on (410, 310), and a new copy, even of the same unchanged selection, goes back to (400, 300)
// although earlier pastes still lie there.
TEST_F(CanvasClipboardControllerTest, CopiesFromOneWindowAndPastesAlongACascadeInAnother) {
    const auto source = twoRectangles();
    ClipboardWindow from(source->store());
    ClipboardWindow to(emptyStore());
    // With a single element, the centre of the pasted content is that element's own centre and can
    // be compared directly.
    from.objects.session.select({id("r1")});
    from.controller.copy();

    ASSERT_EQ(to.pasteAndWait(), std::nullopt);
    // ASSERT rather than EXPECT: a wrong count has to end the test before the indexing below reads
    // past the end of the vector.
    ASSERT_EQ(to.visibleElements().size(), 1u);
    EXPECT_EQ(to.objects.store->historyState().undo->label, "Paste");
    const Point first = centerOf(to.visibleElements()[0]);
    EXPECT_DOUBLE_EQ(first.x.value(), 400);
    EXPECT_DOUBLE_EQ(first.y.value(), 300);
    EXPECT_NE(to.visibleElements()[0].id(), id("r1")) << "pasted content gets fresh identities";

    // The same content again lands 10 further right and down.
    ASSERT_EQ(to.pasteAndWait(), std::nullopt);
    ASSERT_EQ(to.visibleElements().size(), 2u);
    const Point second = centerOf(to.visibleElements()[1]);
    EXPECT_DOUBLE_EQ(second.x.value(), 410);
    EXPECT_DOUBLE_EQ(second.y.value(), 310);

    // A new copy starts the cascade afresh.
    from.controller.copy();
    ASSERT_EQ(to.pasteAndWait(), std::nullopt);
    ASSERT_EQ(to.visibleElements().size(), 3u);
    const Point third = centerOf(to.visibleElements()[2]);
    EXPECT_DOUBLE_EQ(third.x.value(), 400);
    EXPECT_DOUBLE_EQ(third.y.value(), 300);
    EXPECT_EQ(to.beeps + from.beeps, 0);
    EXPECT_TRUE(failureLines().empty());
}

// Copying offers one payload under two types, so a program that knows only plain text still
// receives the JSON.
TEST_F(CanvasClipboardControllerTest, WritesTheSameBytesUnderTheFragmentTypeAndAsPlainText) {
    const auto source = twoRectangles();
    ClipboardWindow window(source->store());
    window.objects.session.selectAll();
    window.controller.copy();

    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    const QByteArray fragment = held->data(QString::fromStdString(fragmentType));
    // Empty data would equal empty text, so the comparison on the next line proves something only
    // when the fragment holds bytes.
    EXPECT_FALSE(fragment.isEmpty());
    EXPECT_EQ(held->text().toUtf8(), fragment);
    // fromLatin1 gets a bare pointer here and reads up to the terminating zero, so the constant
    // must be null-terminated.
    EXPECT_FALSE(held->hasFormat(QString::fromLatin1(ExcalidrawClipboardCodec::pasteboardType.data())));
    // Comparing vectors checks the order too: the fragment type has to come before plain text.
    EXPECT_EQ(
        window.pasteboard.availableTypes(),
        (std::vector<std::string>{fragmentType, std::string(ClipboardRepresentation::plainTextIdentifier)}));
    EXPECT_TRUE(fragment.startsWith("{")) << "Excalidraw clipboard JSON";
}

TEST_F(CanvasClipboardControllerTest, CutRemovesTheSelectionAsOneStepAndKeepsItOnTheClipboard) {
    const auto source = twoRectangles();
    ClipboardWindow window(source->store());
    window.objects.session.select({id("r1")});
    // Taken before the cut and compared as a difference, so steps already in the source document's
    // history do not matter.
    const std::int64_t undoCount = window.objects.store->historyState().undoCount;
    window.controller.cut();

    ASSERT_EQ(window.visibleElements().size(), 1u);
    EXPECT_EQ(window.visibleElements()[0].id(), id("r2"));
    EXPECT_EQ(window.objects.store->historyState().undoCount, undoCount + 1);
    EXPECT_EQ(window.objects.store->historyState().undo->label, "Cut");
    // The element the selection named is gone, so a leftover ID here would point at nothing
    // visible.
    EXPECT_TRUE(window.objects.session.selectedIDs().empty());
    EXPECT_TRUE(window.controller.canPaste());
}

TEST_F(CanvasClipboardControllerTest, ForeignPlainTextPastesAsTextAtTheVisibleCentre) {
    ClipboardWindow window(emptyStore());
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    ASSERT_TRUE(window.controller.canPaste());

    // Building a request by hand does not advance the cascade: the paste further down still lands
    // at (400, 300), not at (410, 310).
    const auto request = window.controller.makePasteRequest();
    ASSERT_TRUE(request.has_value());
    ASSERT_EQ(request->representations.size(), 1u);
    EXPECT_EQ(request->identity.representationIdentifier, ClipboardRepresentation::plainTextIdentifier);
    // SHA-256 of "public.utf8-plain-text" followed by "hello".
    const QByteArray expected =
        QByteArray::fromHex("260b815338d91bac3df06f54781e18a995944a845a99eb9e5a13b9d897710b23");
    // The type identifier goes into the hash, so equal bytes under another type have another
    // identity. Copying through iterators turns each char into an unsigned byte: the third one,
    // 0x81, is compared as 129 even where char is signed.
    EXPECT_EQ(request->identity.fingerprint, std::vector<std::uint8_t>(expected.begin(), expected.end()));

    ASSERT_EQ(window.pasteAndWait(), std::nullopt);
    ASSERT_EQ(window.visibleElements().size(), 1u);
    const Element text = window.visibleElements()[0];
    ASSERT_NE(text.kind().asText(), nullptr);
    EXPECT_EQ(text.kind().asText()->text(), "hello");
    // A text frame gets its size from the text, not from round numbers as the rectangles do, so
    // its centre is allowed a small rounding error.
    EXPECT_NEAR(centerOf(text).x.value(), 400, 1e-9);
    EXPECT_NEAR(centerOf(text).y.value(), 300, 1e-9);
}

TEST_F(CanvasClipboardControllerTest, RefusesContentOverTheLimitsBeforeReadingIt) {
    const auto limits = ExcalidrawRestoreLimits::make(64, 10'000, 10'000, 100'000, 10'000, 100'000, 8'388'608,
                                                      64, 1'000'000, 75'000);
    // make() can turn down a set of limits, so the result is checked before it is dereferenced for
    // the window.
    ASSERT_TRUE(limits.has_value());
    ClipboardWindow window(emptyStore(), *limits);
    // Each x is one byte in UTF-8, so this is 65 bytes against a limit of 64. The refusal has to
    // leave the store and its history untouched and log the size that was turned down.
    QGuiApplication::clipboard()->setText(QString(65, QLatin1Char('x')));

    EXPECT_EQ(window.pasteAndWait(), ClipboardOutcomeCategory::restoreLimitExceeded);
    EXPECT_TRUE(window.visibleElements().empty());
    EXPECT_EQ(window.objects.store->historyState().undoCount, 0);
    EXPECT_EQ(window.beeps, 1);
    EXPECT_EQ(failureLines(),
              (std::vector<std::string>{"clipboard failure category=restoreLimitExceeded bytes=65"}));

    // Exactly at the limit is read.
    QGuiApplication::clipboard()->setText(QString(64, QLatin1Char('x')));
    EXPECT_EQ(window.pasteAndWait(), std::nullopt);
    EXPECT_EQ(window.visibleElements().size(), 1u);
}

TEST_F(CanvasClipboardControllerTest, ReportsEachFailureWithABeepAndOneLine) {
    struct Case {
        const char* label;
        QByteArray fragment;
        ClipboardOutcomeCategory category;
    };
    // The second payload is valid JSON of the right type but brings nothing to paste; it ends in
    // the same category as JSON that does not parse.
    const Case cases[] = {
        {"not JSON", "{", ClipboardOutcomeCategory::malformedPayload},
        {"no elements", R"({"type":"excalidraw/clipboard","elements":[],"files":{}})",
         ClipboardOutcomeCategory::malformedPayload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The sink is shared by all rounds, while beeps start at 0 with each new window. Without
        // this the second case would count the line of the first.
        sink->clear();
        ClipboardWindow window(emptyStore());
        // setMimeData hands ownership to the clipboard, so this must be a heap object and must not
        // be deleted here.
        auto* content = new QMimeData;
        content->setData(QString::fromStdString(fragmentType), c.fragment);
        QGuiApplication::clipboard()->setMimeData(content);
        EXPECT_EQ(window.pasteAndWait(), c.category);
        EXPECT_EQ(window.beeps, 1);
        EXPECT_EQ(failureLines().size(), 1u);
        EXPECT_TRUE(window.visibleElements().empty());
    }

    ClipboardWindow empty(emptyStore());
    sink->clear();
    // Nothing is selected in an empty scene. A copy fails before it returns, so its beep and log
    // line can be checked without waiting.
    empty.controller.copy();
    EXPECT_EQ(empty.beeps, 1);
    EXPECT_EQ(failureLines(), (std::vector<std::string>{"clipboard failure category=noSelection bytes=0"}));
    // The clipboard still holds the payload of the last case; without clearing it the paste would
    // report malformedPayload.
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(empty.pasteAndWait(), ClipboardOutcomeCategory::noRepresentation);
}

// A pasteboard that holds nothing and refuses every write.
class RefusingPasteboard final : public CanvasPasteboard {
public:
    std::int64_t changeCount() const override { return 0; }
    std::vector<std::string> availableTypes() const override { return {}; }
    std::expected<std::optional<std::string>, PasteboardOversize> data(std::string_view,
                                                                       std::int64_t) const override {
        // A successful result around an empty optional means there is no such content; the error
        // side of the expected is for data over the given limit.
        return std::optional<std::string>();
    }
    bool write(const std::vector<ClipboardRepresentation>&) override {
        ++writes;
        return false;
    }

    // Counts attempts, refused ones included, which lets the test show that a refused write is not
    // tried again.
    int writes = 0;
};

// A cut has to write first and delete only once the write has succeeded; in the other order the
// refused write would lose r1.
TEST_F(CanvasClipboardControllerTest, AWriteThePasteboardRefusesChangesNothing) {
    struct Case {
        const char* label;
        void (CanvasClipboardController::*operation)();
    };
    const Case cases[] = {
        {"copy", &CanvasClipboardController::copy},
        {"cut keeps what it could not copy", &CanvasClipboardController::cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sink->clear();
        const auto source = twoRectangles();
        // The pieces are put together by hand because ClipboardWindow always brings a
        // GeneralCanvasPasteboard.
        EditorWindowObjects objects(source->store());
        RefusingPasteboard pasteboard;
        CanvasClipboardController controller(
            ClipboardEditingActions(objects.session, *objects.store, objects.viewportState, objects.defaults),
            pasteboard, ExcalidrawRestoreLimits::defaults(), testDependencies().providers, offMainThread());
        int beeps = 0;
        controller.setPlayErrorSound([&beeps] { ++beeps; });
        objects.session.select({id("r1")});
        const std::int64_t undoCount = objects.store->historyState().undoCount;
        // Checked besides the undo count, so a commit that records no undo step would be noticed
        // as well.
        const StoreRevision revision = objects.store->committedRevision();

        (controller.*c.operation)();
        EXPECT_EQ(pasteboard.writes, 1);
        EXPECT_EQ(VantiroTest::visibleElements(*objects.store).size(), 2u);
        EXPECT_EQ(objects.store->committedRevision(), revision);
        EXPECT_EQ(objects.store->historyState().undoCount, undoCount);
        EXPECT_EQ(objects.session.selectedIDs(), std::unordered_set<ElementID>{id("r1")});
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(failureLines(),
                  std::vector<std::string>{"clipboard failure category=pasteboardWriteFailed bytes=0"});
    }
}

TEST_F(CanvasClipboardControllerTest, TextTooTallToSaveIsRefusedWithAMessageNamingTheLimit) {
    ClipboardWindow window(emptyStore());
    std::vector<ClipboardRefusal> shown;
    // Receives the wording meant for the user, which comes in addition to the beep and the log
    // line.
    window.controller.setPresentRefusal([&](const ClipboardRefusal& refusal) { shown.push_back(refusal); });
    QString lines;
    // Gives 60,000 lines in only 120,000 bytes, so the payload passes the default limits and fails
    // on its height: any line spacing above 1,000,000 / 60,000, about 17 units, makes it too tall.
    for (int i = 0; i < 60'000; ++i)
        lines += QStringLiteral("x\n");
    QGuiApplication::clipboard()->setText(lines);

    EXPECT_EQ(window.pasteAndWait(), ClipboardOutcomeCategory::textOutsideStorableRange);
    EXPECT_TRUE(window.visibleElements().empty());
    EXPECT_EQ(window.beeps, 1);
    EXPECT_EQ(failureLines(),
              std::vector<std::string>{"clipboard failure category=textOutsideStorableRange bytes=0"});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "The text could not be pasted.");
    EXPECT_NE(shown[0].detail.find("1,000,000-unit coordinate limit"), std::string::npos) << shown[0].detail;
}

TEST_F(CanvasClipboardControllerTest, RefusesCutAndPasteDuringADrag) {
    const auto source = twoRectangles();
    ClipboardWindow window(source->store());
    window.objects.session.select({id("r1")});
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    // The gesture is never ended, so the store stays in the middle of the drag for everything
    // below. Copying only reads the scene and remains possible; cut and paste would have to change
    // it.
    ASSERT_TRUE(
        window.objects.store->beginGesture(GestureID{1}, "Move", {GestureTarget::existing(id("r1"))}));

    EXPECT_TRUE(window.controller.canCopy());
    EXPECT_FALSE(window.controller.canCut());
    EXPECT_FALSE(window.controller.canPaste());
    // The refusal must come before the clipboard write; otherwise "hello" would be replaced by r1
    // although nothing was cut.
    window.controller.cut();
    EXPECT_EQ(window.pasteAndWait(), ClipboardOutcomeCategory::transactionRefused);

    EXPECT_EQ(window.visibleElements().size(), 2u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello")) << "nothing copied by the cut";
    // One line from the cut and one from the paste; the parentheses make a vector of two equal
    // strings.
    EXPECT_EQ(failureLines(),
              (std::vector<std::string>(2, "clipboard failure category=transactionRefused bytes=0")));
}

TEST_F(CanvasClipboardControllerTest, QuickPastesDecodeAndLandInTheOrderAsked) {
    // Stands in for the background thread: the controller's work waits here until the test runs
    // it.
    std::deque<std::function<void()>> started;
    auto window = std::make_unique<ClipboardWindow>(
        emptyStore(), ExcalidrawRestoreLimits::defaults(),
        [&](std::function<void()> work) { started.push_back(std::move(work)); });
    // ASSERT_EQ leaves only this lambda, not the test, so the element counts are checked after
    // each call. The entry is taken off the queue before the events run, because landing one paste
    // starts the next import and that one must be alone in the queue.
    auto runStarted = [&] {
        ASSERT_EQ(started.size(), 1u) << "one import at a time";
        auto work = std::move(started.front());
        started.pop_front();
        work();
        QCoreApplication::processEvents();
    };

    QGuiApplication::clipboard()->setText(QStringLiteral("first"));
    window->controller.paste();
    // Replaces the clipboard before the first import has run. The first paste still has to bring
    // "first", so paste() must take its content when it is called, not when it decodes.
    QGuiApplication::clipboard()->setText(QStringLiteral("second"));
    window->controller.paste();
    // Both pastes count as unfinished although only one import has been started; the other waits
    // its turn inside the controller.
    EXPECT_EQ(window->controller.unfinishedPasteCount(), 2u);

    runStarted();
    ASSERT_EQ(window->visibleElements().size(), 1u);
    runStarted();
    ASSERT_EQ(window->visibleElements().size(), 2u);
    EXPECT_EQ(window->visibleElements()[0].kind().asText()->text(), "first");
    EXPECT_EQ(window->visibleElements()[1].kind().asText()->text(), "second");
    EXPECT_EQ(window->finished.size(), 2u);

    // A window closed while its paste is still decoding hears nothing and changes nothing.
    const auto store = window->objects.store;
    window->controller.paste();
    ASSERT_EQ(started.size(), 1u);
    // Destroys the controller while its work is still queued. The work then runs without it, so it
    // may not reach back into the window; the store is held separately to show that it stays at
    // two elements.
    window.reset();
    started.front()();
    QCoreApplication::processEvents();
    EXPECT_EQ(store->snapshot().elements.size(), 2u);
    EXPECT_TRUE(failureLines().empty());
}

// The paste's planning runs with its import on the window's queue; these tests reach that thread.
class PastePlanningOffMainThread : public CanvasClipboardControllerTest {};

TEST_F(PastePlanningOffMainThread, AnEditBetweenPlanningAndLandingPutsThePasteOnTopOfIt) {
    const auto source = twoRectangles();
    ClipboardWindow from(source->store());
    from.objects.session.selectAll();
    from.controller.copy();

    std::deque<std::function<void()>> started;
    const auto target = twoRectangles();
    ClipboardWindow window(target->store(), ExcalidrawRestoreLimits::defaults(),
                           [&](std::function<void()> work) { started.push_back(std::move(work)); });
    window.controller.paste();
    ASSERT_EQ(started.size(), 1u);
    // Runs the import and its planning here and now, but the result lands only when the event loop
    // turns, which leaves room for an edit in between.
    started.front()();
    started.pop_front();

    // Planned against two elements; a third lands on top before the paste does.
    const Element top = window.objects.store->snapshot().elements.back();
    ASSERT_TRUE(window.objects.store->perform(
        "Nudge", TransactionCapture::immediate,
        [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
            ElementCommon common = top.common();
            common.geometry.frame = *Rect::make(500, 500, 10, 10);
            // Adding a character to the top element's key gives a key that sorts just after it,
            // which puts r3 above both rectangles. The key planned for the paste may therefore no
            // longer be on top.
            common.index = FractionalIndex::make(top.common().index->rawValue() + "V");
            common.id = id("r3");
            return transaction.insert(top.withCommon(std::move(common)));
        }));
    QCoreApplication::processEvents();

    ASSERT_EQ(window.finished, (std::vector<std::optional<ClipboardOutcomeCategory>>{std::nullopt}));
    const auto& elements = window.objects.store->snapshot().elements;
    // Two rectangles, then r3, then the two pasted elements. The paste has to take keys above r3
    // at the moment it lands.
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[2].id(), id("r3"));
    EXPECT_LT(*elements[2].common().index, *elements[3].common().index) << "the paste goes above the edit";
    EXPECT_LT(*elements[3].common().index, *elements[4].common().index);
    EXPECT_EQ(window.objects.session.selectedIDs(),
              (std::unordered_set<ElementID>{elements[3].id(), elements[4].id()}));
    EXPECT_EQ(window.objects.store->historyState().undo->label, "Paste");
    // Only the paste is taken back; r3 was a step of its own and stays, which leaves three.
    ASSERT_TRUE(window.objects.store->undo());
    EXPECT_EQ(window.objects.store->snapshot().elements.size(), 3u) << "one step takes the paste back";
}

TEST_F(PastePlanningOffMainThread, PastesOfThousandsOfElementsLandAlongTheCascade) {
    const auto source = twoRectangles();
    ClipboardWindow from(source->store());
    ASSERT_TRUE(from.objects.store->perform(
        "Fill", TransactionCapture::immediate,
        [&](SceneTransaction& transaction) -> SceneTransaction::Outcome {
            const Element model = transaction.working().snapshot().elements.back();
            for (int i = 0; i < 2'000; ++i) {
                ElementCommon common = model.common();
                common.id = id("m" + std::to_string(i));
                // Without this every copy would carry the model's key; with no key set, insert has
                // to give each one a place in the order.
                common.index.reset();
                // Lays the copies out in rows of 100, 20 units apart: i = 250 gives column 50 and
                // row 2, so (1000, 40).
                common.geometry.frame = *Rect::make(i % 100 * 20, i / 100 * 20, 10, 10);
                VANTIRO_TRY(transaction.insert(model.withCommon(std::move(common))));
            }
            return {};
        }));
    from.objects.session.selectAll();
    from.controller.copy();

    ClipboardWindow to(emptyStore());
    ASSERT_EQ(to.pasteAndWait(), std::nullopt);
    ASSERT_EQ(to.pasteAndWait(), std::nullopt);
    const auto& elements = to.objects.store->snapshot().elements;
    // Each paste brings the two rectangles and the 2,000 copies.
    ASSERT_EQ(elements.size(), 2u * 2'002u);
    const Point first = centerOf(elements[0]);
    // The second paste lies above the first, so this index holds the same source element as index
    // 0. The distance between the two is therefore the cascade step alone.
    const Point second = centerOf(elements[2'002]);
    EXPECT_DOUBLE_EQ(second.x.value() - first.x.value(), 10);
    EXPECT_DOUBLE_EQ(second.y.value() - first.y.value(), 10);
    // Strictly rising keys across both pastes rule out duplicates as well as wrong order.
    for (std::size_t i = 1; i < elements.size(); ++i)
        ASSERT_LT(*elements[i - 1].common().index, *elements[i].common().index) << i;
    // Only the latest paste stays selected.
    EXPECT_EQ(to.objects.session.selectedIDs().size(), 2'002u);
    EXPECT_EQ(to.objects.store->historyState().undoCount, 2);
}

TEST(ClipboardOutcomeCategory, ReadsBackItsStoredNames) {
    for (const ClipboardOutcomeCategory category : ClipboardOutcomeCategories::allCases)
        EXPECT_EQ(ClipboardOutcomeCategories::fromRawValue(ClipboardOutcomeCategories::rawValue(category)),
                  category);
    // Differs from the logged name noSelection only in its capital N, so the lookup has to respect
    // case.
    EXPECT_EQ(ClipboardOutcomeCategories::fromRawValue("NoSelection"), std::nullopt);
}

} // namespace

} // namespace vantiro
