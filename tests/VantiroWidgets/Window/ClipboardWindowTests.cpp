// Copy, cut and paste through the document windows' Edit menus and the application's clipboard, and what
// a window does with running interactions when it loses the focus or closes.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "DrawEditor/Clipboard/ClipboardEditingActions.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
#include "Vantiro/StyleInspector/StyleOpacitySlider.hpp"
#include "Vantiro/Window/EditorWindowDependencies.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

// The result is dereferenced unchecked, so the text must be a valid identifier, as the fixture's
// "r1" and "r2" are.
ElementID elementID(const std::string& text) {
    return *ElementID::fromRawValue(text);
}

using VantiroTest::visibleElements;

// Also unchecked: it is meant for elements whose frame has a centre.
Point centreOf(const Element& element) {
    return *element.common().geometry.frame.center();
}

// Where a paste in the window lands first: the centre of its visible canvas.
Point visibleCentre(DocumentView& window) {
    // Asks the clipboard's own code for the place, over the window's live objects, instead of
    // working it out again here. The answer depends on the viewport at the time of the call. If
    // there is no context, the failure is recorded and a default point returned.
    EditorWindowDependencies& objects = window.dependencies();
    const auto context = ClipboardEditingActions(*objects.session(), *objects.store(),
                                                 *objects.viewportState(), *objects.drawingDefaults())
                             .pasteInvocationContext();
    EXPECT_TRUE(context.has_value());
    return context ? context->visibleCenter : Point{};
}

// Turns the event loop until the window's store holds `count` elements (pastes land a few turns later).
bool waitForElements(DocumentView& window, std::size_t count) {
    // Gives up after 20 seconds. Once the count is reached, settle() runs and the elements are
    // counted again, so one that arrives too many makes the result false. It can't tell a paste
    // that changed nothing from one still on its way, so refused pastes are checked without it.
    QElapsedTimer timer;
    timer.start();
    while (visibleElements(*window.dependencies().store()).size() != count && timer.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
    return visibleElements(*window.dependencies().store()).size() == count;
}

// An empty string means that there is nothing to undo.
std::string undoLabel(DocumentView& window) {
    const auto history = window.dependencies().store()->historyState();
    return history.undo ? history.undo->label : std::string();
}

// The two-rectangle document ("r1", "r2") in one window and a new empty one beside it; every beep counted.
class ClipboardWindows : public ::testing::Test {
protected:
    // Sorts the two windows by content, not by position: the one without visible elements becomes
    // `to`, the other `from`. The null checks catch the case where both fell on the same side. The
    // error sound of both windows is replaced by a counter, so a test can expect an exact number
    // of beeps.
    void SetUp() override {
        // The clipboard belongs to the whole test program, so what an earlier test copied would
        // still be there.
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(chooseMenuItem(launched.window(), "File", "New"));
        settle();
        ASSERT_EQ(launched.windows().size(), 2u);
        for (DocumentView* window : launched.windows())
            (visibleElements(*window->dependencies().store()).empty() ? to : from) = window;
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        for (DocumentView* window : {from, to})
            window->dependencies().clipboard()->setPlayErrorSound([this] { ++beeps; });
    }

    // Only error records of the clipboard category are kept, in the order logged; other levels
    // don't disturb the comparisons.
    std::vector<std::string> failureLines() const {
        std::vector<std::string> lines;
        for (const Log::Record& record : sink->records("com.vantiro.mac.app", "clipboard"))
            if (record.level == Log::Level::error)
                lines.push_back(record.message);
        return lines;
    }

    LaunchedApp launched{{VantiroTest::fixture("two-rectangles.excalidraw")}};
    DocumentView* from = nullptr;
    DocumentView* to = nullptr;
    int beeps = 0;
    std::shared_ptr<Log::TestSink> sink = std::make_shared<Log::TestSink>();
    // Members are built in this order and destroyed in reverse, so the sink is put in place after
    // the launch and taken away before the application goes.
    Log::ScopedSink scoped{sink};
};

TEST_F(ClipboardWindows, CopyInOneWindowPastesAlongACascadeInAnother) {
    from->dependencies().session()->select({elementID("r1")});
    // The selection was set on the session and not by a click, so the window is refreshed to let
    // the Edit menu see it before Copy is chosen.
    from->refresh();
    ASSERT_TRUE(chooseMenuItem(*from, "Edit", "Copy"));
    const Point centre = visibleCentre(*to);

    struct Step {
        const char* label;
        bool copyFirst;
        double offset;
    };
    // The offset applies to both axes. With the visible centre at x = 400, the pastes land at 400,
    // 410 and 420; copying the same element again brings the fourth back to 400, so it is the new
    // copy that counts, not different content.
    const Step steps[] = {
        {"first paste at the visible centre", false, 0},
        {"the same content again 10 further right and down", false, 10},
        {"and again", false, 20},
        {"a new copy restarts the cascade", true, 0},
    };
    std::size_t count = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        if (step.copyFirst) {
            ASSERT_TRUE(chooseMenuItem(*from, "Edit", "Copy"));
        }
        ASSERT_TRUE(chooseMenuItem(*to, "Edit", "Paste"));
        // The pasted elements pile up, so the expected count grows by one per step, and the newest
        // is the last in the store's order.
        ASSERT_TRUE(waitForElements(*to, ++count));
        const Element pasted = visibleElements(*to->dependencies().store()).back();
        EXPECT_NE(pasted.id(), elementID("r1")) << "fresh identities";
        EXPECT_NEAR(centreOf(pasted).x.value(), centre.x.value() + step.offset, 1e-9);
        EXPECT_NEAR(centreOf(pasted).y.value(), centre.y.value() + step.offset, 1e-9);
        EXPECT_EQ(undoLabel(*to), "Paste");
        // Only the new element is selected, not the earlier pastes.
        EXPECT_EQ(to->dependencies().session()->selectedIDs(), std::unordered_set<ElementID>{pasted.id()});
    }
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(failureLines().empty());
    saveScreenshot(*to, "window-pasted-cascade");
}

TEST_F(ClipboardWindows, CutFromTheEditMenuRemovesTheSelectionAsOneStep) {
    EXPECT_FALSE(menuAction(*from, "Edit", "Cut")->isEnabled()) << "nothing selected";
    from->dependencies().session()->select({elementID("r1"), elementID("r2")});
    from->refresh();
    // Two elements are cut, but the count may grow by one only, so that a single undo brings both
    // back.
    const auto before = from->dependencies().store()->historyState().undoCount;
    ASSERT_TRUE(chooseMenuItem(*from, "Edit", "Cut"));
    EXPECT_TRUE(visibleElements(*from->dependencies().store()).empty());
    EXPECT_EQ(from->dependencies().store()->historyState().undoCount, before + 1);
    EXPECT_EQ(undoLabel(*from), "Cut");
    // What was cut pastes elsewhere.
    ASSERT_TRUE(chooseMenuItem(*to, "Edit", "Paste"));
    EXPECT_TRUE(waitForElements(*to, 2));
    EXPECT_EQ(beeps, 0);
}

TEST_F(ClipboardWindows, PlainTextFromAnotherProgramPastesAsTextAtTheCentre) {
    QGuiApplication::clipboard()->setText(QStringLiteral("Meeting notes"));
    // The clipboard was changed from outside the window, so it is refreshed before Paste is
    // chosen.
    to->refresh();
    ASSERT_TRUE(chooseMenuItem(*to, "Edit", "Paste"));
    ASSERT_TRUE(waitForElements(*to, 1));
    const Element text = visibleElements(*to->dependencies().store()).front();
    ASSERT_NE(text.kind().asText(), nullptr);
    EXPECT_EQ(text.kind().asText()->text(), "Meeting notes");
    // Read after the paste, which holds as long as pasting doesn't move the view.
    const Point centre = visibleCentre(*to);
    EXPECT_NEAR(centreOf(text).x.value(), centre.x.value(), 1e-9);
    EXPECT_NEAR(centreOf(text).y.value(), centre.y.value(), 1e-9);
    EXPECT_EQ(undoLabel(*to), "Paste");
    saveScreenshot(*to, "window-pasted-text");
}

TEST_F(ClipboardWindows, ContentOverTheLimitsIsRefusedWithABeepAndALogLine) {
    auto* content = new QMimeData;
    // Builds content exactly one byte over the limit, under the application's own format. The
    // spaces are no scene either, so the logged category matters: it shows that the size was
    // refused, not the contents.
    const auto limit = to->dependencies().clipboard()->limits().maximumDocumentBytes();
    content->setData(QString::fromLatin1(ClipboardRepresentation::sceneFragmentIdentifier.data()),
                     QByteArray(static_cast<qsizetype>(limit) + 1, ' '));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(content);
    to->refresh();
    // An unchanged revision shows that nothing at all was committed, which an element count alone
    // would not.
    const StoreRevision revision = to->dependencies().store()->committedRevision();
    ASSERT_TRUE(chooseMenuItem(*to, "Edit", "Paste"));
    settle();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(failureLines(),
              std::vector<std::string>{"clipboard failure category=restoreLimitExceeded bytes=" +
                                       std::to_string(limit + 1)});
    EXPECT_EQ(to->dependencies().store()->committedRevision(), revision);
    EXPECT_TRUE(visibleElements(*to->dependencies().store()).empty());
}

TEST_F(ClipboardWindows, CutAndPasteAreRefusedDuringADrag) {
    from->dependencies().session()->select({elementID("r1")});
    from->refresh();
    // Fills the clipboard first, so that Paste is later disabled because of the drag and not for
    // want of content.
    ASSERT_TRUE(chooseMenuItem(*from, "Edit", "Copy"));
    // A rectangle being drawn: a live gesture on the store.
    clickToolBarButton(*from, "tool.rectangle");
    drag(*from->canvas(), QPoint(300, 300), QPoint(380, 360), false);
    ASSERT_TRUE(from->dependencies().store()->hasActiveGesture());
    // Selected again while the drag is running, so that Cut isn't disabled merely because nothing
    // is selected.
    from->dependencies().session()->select({elementID("r1")});
    from->refresh();

    EXPECT_FALSE(menuAction(*from, "Edit", "Cut")->isEnabled());
    EXPECT_FALSE(menuAction(*from, "Edit", "Paste")->isEnabled());
    // The shortcut's path straight into the window's controller is refused the same way.
    from->dependencies().clipboard()->cut();
    // Each refused call gives one beep and one log line, hence two of both. The byte count is 0 in
    // both lines.
    from->dependencies().clipboard()->paste();
    settle();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(failureLines(),
              (std::vector<std::string>{"clipboard failure category=transactionRefused bytes=0",
                                        "clipboard failure category=transactionRefused bytes=0"}));
    // The fixture's two rectangles: nothing was cut or pasted, and the unfinished one isn't
    // counted.
    EXPECT_EQ(visibleElements(*from->dependencies().store()).size(), 2u);
    QTest::mouseRelease(from->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(380, 360));
    settle();
}

TEST_F(ClipboardWindows, TwoQuickPastesLandInTheOrderAsked) {
    from->dependencies().session()->select({elementID("r1")});
    from->refresh();
    ASSERT_TRUE(chooseMenuItem(*from, "Edit", "Copy"));
    to->refresh();
    const Point centre = visibleCentre(*to);
    // Both asked before either has landed.
    ASSERT_TRUE(chooseMenuItem(*to, "Edit", "Paste"));
    // The second request goes to the controller directly, without another trip through the menu.
    to->dependencies().clipboard()->paste();
    ASSERT_TRUE(waitForElements(*to, 2));
    const std::vector<Element> pasted = visibleElements(*to->dependencies().store());
    // The order shows in the positions: the first paste sits at the centre and the second 10
    // further right. Each is also an undo step of its own.
    EXPECT_NEAR(centreOf(pasted[0]).x.value(), centre.x.value(), 1e-9);
    EXPECT_NEAR(centreOf(pasted[1]).x.value(), centre.x.value() + 10, 1e-9);
    EXPECT_EQ(to->dependencies().store()->historyState().undoCount, 2);
}

// The lifecycle of a window that goes to the background or closes while something runs.
TEST_F(ClipboardWindows, DeactivatingCancelsACanvasGestureAndAnOpacityDrag) {
    // The window has to be active first, or activating the other one would not deactivate it.
    QApplication::setActiveWindow(from);
    settle();
    clickToolBarButton(*from, "tool.rectangle");
    drag(*from->canvas(), QPoint(300, 300), QPoint(380, 360), false);
    ASSERT_TRUE(from->dependencies().store()->hasActiveGesture());
    QApplication::setActiveWindow(to);
    settle();
    EXPECT_FALSE(from->dependencies().store()->hasActiveGesture());
    EXPECT_EQ(visibleElements(*from->dependencies().store()).size(), 2u);
    // The late release belongs to a gesture that is already cancelled and must not bring the
    // rectangle back.
    QTest::mouseRelease(from->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(380, 360));
    settle();
    EXPECT_EQ(visibleElements(*from->dependencies().store()).size(), 2u) << "the cancelled draft stays gone";

    // An opacity drag in the inspector.
    QApplication::setActiveWindow(from);
    clickToolBarButton(*from, "tool.select");
    from->dependencies().session()->select({elementID("r1")});
    from->refresh();
    auto* row = qobject_cast<StyleOpacitySlider*>(from->inspector()->row(StyleField::opacity));
    ASSERT_NE(row, nullptr);
    StyleOpacityTrackingSlider* slider = row->slider();
    // The press in the middle starts the drag and setValue stands for the movement; no release
    // follows, so the gesture stays open.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
    slider->setValue(20);
    ASSERT_TRUE(from->dependencies().interaction()->isOpacityGestureActive());
    const auto undoCount = from->dependencies().store()->historyState().undoCount;
    QApplication::setActiveWindow(to);
    settle();
    EXPECT_FALSE(from->dependencies().interaction()->isOpacityGestureActive());
    EXPECT_FALSE(from->dependencies().store()->hasActiveGesture());
    EXPECT_EQ(from->dependencies().store()->historyState().undoCount, undoCount);
    // Back at 100, the opacity before the drag, and not the 20 of the preview. The unchanged undo
    // count shows that the drag wasn't committed either.
    EXPECT_EQ(visibleElements(*from->dependencies().store()).front().common().style.opacity().value().value(),
              100);
    EXPECT_TRUE(sink->records("com.vantiro.mac.editor", "window-lifecycle").empty()) << "nothing refused";
}

TEST_F(ClipboardWindows, ClosingDuringAnOpacityDragCancelsItFirst) {
    // An unsaved change, so that closing asks first; the answer keeps the window open.
    from->dependencies().session()->select({elementID("r1")});
    from->refresh();
    // Cutting r1 makes the unsaved change, which is why the drag below uses r2.
    from->dependencies().clipboard()->cut();
    from->dependencies().session()->select({elementID("r2")});
    from->refresh();
    auto* row = qobject_cast<StyleOpacitySlider*>(from->inspector()->row(StyleField::opacity));
    ASSERT_NE(row, nullptr);
    StyleOpacityTrackingSlider* slider = row->slider();
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
    slider->setValue(20);
    EditorStore& store = *from->dependencies().store();
    ASSERT_TRUE(store.hasActiveGesture());
    // Taken after the cut, so it includes that step; the cancelled drag must neither add one nor
    // remove it.
    const auto undoCount = store.historyState().undoCount;

    // Set before close(), which asks during the call and returns false on Cancel.
    launched.prompts().saveChanges = SaveChangesChoice::cancel;
    EXPECT_FALSE(from->close());
    settle();
    // The drag ended before the question came; the window stays, its panel still shown.
    EXPECT_EQ(launched.prompts().savePromptsAsked.size(), 1u);
    EXPECT_EQ(launched.windows().size(), 2u);
    EXPECT_TRUE(from->inspector()->isVisible());
    EXPECT_FALSE(from->dependencies().interaction()->isOpacityGestureActive());
    EXPECT_FALSE(store.hasActiveGesture());
    EXPECT_EQ(store.historyState().undoCount, undoCount);
    EXPECT_FALSE(row->isMixed());
    // The slider is fetched from the row again instead of using the pointer from before the close,
    // so the check looks at the one the row holds now.
    ASSERT_NE(row->slider(), nullptr);
    EXPECT_EQ(row->slider()->value(), 100) << "the knob back where it was";
    EXPECT_TRUE(sink->records("com.vantiro.mac.editor", "window-lifecycle").empty());
}

} // namespace
