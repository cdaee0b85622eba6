/*
 * Drives the on-canvas text editor with synthetic mouse, key and input method events, then checks
 * the shown text, the stored text, the undo history and the pixels. An edit opens by a double
 * click on a text, by Return on a selected box or by a click with the text tool, and typing goes
 * to the overlay widget that then becomes visible. The live edit is read through the controller's
 * text route, while committed results are read from the store. Typed text reaches the store only
 * when the edit ends, so the order of opening, typing and committing matters in each test.
 */
#include "DrawEditor/CanvasView/CanvasTextEntry.hpp"
#include "DrawEditor/CanvasView/TextOverlayView.hpp"
#include "DrawModel/EditorStore/Gestures/GestureTarget.hpp"
#include "Platform/Text/TextBoundaries.hpp"
#include "Platform/Unicode/Unicode.hpp"
#include "tests/DrawEditor/Text/TextEditTestSupport.hpp"
#include "tests/DrawEditorWidgets/CanvasView/CanvasWindowTestSupport.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vantiro {

using namespace CanvasWindowTest;
using EditorTest::id;
using EditorTest::rectangle;
using EditorTest::storedText;

namespace {

// The controller must have a text editing route, since it is dereferenced unchecked; a route of
// another type makes the reference cast throw and fails the test.
CanvasTextEntry& overlayEntryOf(EditorCanvasView& canvas) {
    return dynamic_cast<CanvasTextEntry&>(*canvas.controller().textEditingRoute());
}

// Visibility decides whether an edit is open: a hidden overlay counts as none, so a null result is
// how the tests recognise a finished edit. Look the view up again after each opening.
TextOverlayView* overlayViewOf(EditorCanvasView& canvas) {
    for (TextOverlayView* view : canvas.findChildren<TextOverlayView*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

// The placeholder keeps "no edit is open" apart from a live edit whose text is empty. The text is
// as displayed, with the line breaks from wrapping and any marked text in it.
std::string overlayShownText(EditorCanvasView& canvas) {
    const auto& surface = overlayEntryOf(canvas).overlay().surface();
    return surface ? Unicode::fromUtf16(surface->text) : std::string("<no edit>");
}

// Names the step that the next undo would take back, or gives an empty string when there is none.
std::string overlayUndoLabel(const EditorStore& store) {
    const HistoryState state = store.historyState();
    return state.undo ? state.undo->label : std::string();
}

std::string overlayStoredSource(const EditorStore& store, const std::string& identifier) {
    const SceneSnapshot snapshot = store.snapshot();
    for (const Element& element : snapshot.elements)
        if (element.id() == id(identifier) && element.kind().asText())
            return element.kind().asText()->originalText();
    return "<none>";
}

// The last text in scene order wins, which finds a newly created text even when the scene already
// held one.
std::string overlayLastTextSource(const EditorStore& store) {
    const SceneSnapshot snapshot = store.snapshot();
    std::string source = "<none>";
    for (const Element& element : snapshot.elements)
        if (element.kind().asText())
            source = element.kind().asText()->originalText();
    return source;
}

// A preedit alone replaces the marked text; a commit string with an empty preedit ends the
// composition and inserts the string. Sending the event straight to the widget keeps the
// platform's input method out of the test.
void sendOverlayInputMethod(QWidget& widget, const QString& preedit, const QString& commit) {
    QInputMethodEvent event(preedit, {});
    if (!commit.isEmpty())
        event.setCommitString(commit);
    QCoreApplication::sendEvent(&widget, &event);
}

// Pixels whose channels differ by more than the tolerance.
int overlayDifferingPixels(const QImage& a, const QImage& b, int tolerance) {
    // Only the area both images share is compared, and alpha is ignored. A difference equal to the
    // tolerance does not count: at 24, channels of 200 and 224 match, 200 and 225 do not.
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    return count;
}

// Pixels darker than the paper: the glyphs' ink.
int overlayInkPixels(const QImage& image) {
    // The text colour #1e1e1e has a grey value of 30 and counts, while the palest antialiased edge
    // pixels, at 200 or above, do not.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ++count;
    return count;
}

// The frame is left as it was, so only the angle tells the turned element from the original.
Element overlayTurned(Element element, double angle) {
    ElementCommon common = element.common();
    common.geometry.angle = *Angle::make(angle);
    return Element(common, element.kind(), JSONObject());
}

// Uses the unturned frame, whose centre stays put when an element turns about it. The transform is
// the current one, so set the viewport before calling.
QPoint overlayCentreInView(EditorCanvasView& canvas, const Element& element) {
    const Rect& frame = element.common().geometry.frame;
    const Point centre = *Point::make(frame.minX().value() + frame.size().width().value() / 2,
                                      frame.minY().value() + frame.size().height().value() / 2);
    const Point view = *canvas.controller().canvasTransform().sceneToView(centre);
    return QPoint(static_cast<int>(std::lround(view.x.value())),
                  static_cast<int>(std::lround(view.y.value())));
}

// Press, release, double-click press, release, as a window system reports a double click, at times of
// their own so that no earlier click counts with them.
void overlayDoubleClick(QWidget& widget, QPoint at) {
    // The clock is shared by all calls and jumps 10000 ms each time, far more than a double-click
    // interval. The first call presses at 1010000 and 1010100 and releases 50 ms after each press.
    static std::uint64_t time = 1'000'000;
    time += 10'000;
    const QPointF global = widget.mapToGlobal(QPointF(at));
    for (int click = 0; click < 2; ++click) {
        // Qt reports the second press of a pair as a double-click event in place of a plain press,
        // so the loop changes the type on its second round.
        QMouseEvent press(click == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, QPointF(at),
                          global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(time + click * 100);
        QCoreApplication::sendEvent(&widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        release.setTimestamp(time + click * 100 + 50);
        QCoreApplication::sendEvent(&widget, &release);
    }
}

} // namespace

// Compares a picture of the drawn text with one of the open editor, so any shift, rescaling or
// different rendering of the glyphs shows up as changed pixels.
TEST(TextOverlayView, OpensExactlyOverTheDrawnTextAtTheZoomAndTheElementsRotation) {
    using Open = std::function<void(ShownCanvas&, QPoint)>;
    struct Case {
        const char* name;
        double zoom;
        std::vector<Element> scene;
        // The element whose middle the comparison looks at.
        std::size_t shownIndex;
        Open open;
    };
    const Open doubleClick = [](ShownCanvas& s, QPoint at) { overlayDoubleClick(*s.canvas, at); };
    const Element box = EditorTest::naming(rectangle("box", 150, 100, 220, 90), "lbl");
    const Case cases[] = {
        {"text-overlay-zoomed",
         1.5,
         {storedText("t", "Glyphs stay put\nwhen editing", TextEditMode::intrinsic(), 120, 90)},
         0,
         doubleClick},
        {"text-overlay-rotated",
         1.25,
         {overlayTurned(storedText("t", "Glyphs stay put\nwhen editing", TextEditMode::intrinsic(), 120, 90),
                        0.5)},
         0,
         doubleClick},
        {"text-overlay-label",
         1.5,
         {box, EditorTest::storedLabel("lbl", box, "A label that wraps in its box")},
         0,
         [](ShownCanvas& s, QPoint) {
             // A label is opened from its box by keyboard, so the point handed in goes unused.
             s.session().select({id("box")});
             s.settle();
             QTest::keyClick(s.canvas.get(), Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownCanvas shown(c.scene);
        shown.window.viewportState->setViewport(EditorTest::viewport(0, 0, c.zoom));
        // Only the label scene has two elements. Selecting its box before the first picture keeps
        // the selection from appearing as a change that opening the editor made.
        if (c.scene.size() > 1)
            shown.session().select({id("box")});
        shown.settle();
        const Element& text = c.scene[c.shownIndex];
        const QPoint centre = overlayCentreInView(*shown.canvas, text);
        // Starts from a single pixel and grows to 401 × 241 around the text's middle, cut to the
        // canvas so that the grab stays inside it.
        const QRect area =
            QRect(centre, centre).adjusted(-200, -120, 200, 120).intersected(shown.canvas->rect());
        const QImage before = shown.canvas->grab(area).toImage();
        shown.saveScreenshot(std::string(c.name) + "-before");

        c.open(shown, centre);
        ASSERT_TRUE(overlayEntryOf(*shown.canvas).hasLiveEdit());
        TextOverlayView* overlay = overlayViewOf(*shown.canvas);
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->hasFocus());
        // The caret out of the way of the comparison: at the very start, left of the first glyph.
        overlayEntryOf(*shown.canvas).overlay().select(TextOverlaySelection::at(0));
        shown.settle();
        const QImage open = shown.canvas->grab(area).toImage();
        shown.saveScreenshot(std::string(c.name) + "-open");
        // Two blank pictures would also match, so the drawn text must first show enough ink to
        // make the comparison mean something.
        const int ink = overlayInkPixels(before);
        ASSERT_GT(ink, 200);
        // The same glyph pixels: only the caret's column may differ.
        EXPECT_LT(overlayDifferingPixels(before, open, 24), 80) << "of " << ink << " ink pixels";
        // The total ink is checked as well: glyphs drawn twice or left out would move it, while
        // the caret adds only a little.
        EXPECT_NEAR(overlayInkPixels(open), ink, 60);
    }
}

// Each way of finishing is used twice on one canvas, first on a new text and then on an existing
// one, because the two commits carry different undo labels.
TEST(TextOverlayView, CtrlReturnEscapeAndAClickAwayEachCommitOneNamedStep) {
    using Commit = std::function<void(ShownCanvas&)>;
    struct Case {
        const char* label;
        Commit commit;
    };
    const Case cases[] = {
        {"Ctrl+Return",
         [](ShownCanvas& s) {
             QTest::keyClick(overlayViewOf(*s.canvas), Qt::Key_Return, Qt::ControlModifier);
         }},
        {"Escape", [](ShownCanvas& s) { QTest::keyClick(overlayViewOf(*s.canvas), Qt::Key_Escape); }},
        {"a click away",
         [](ShownCanvas& s) {
             // Far from both the stored text at (100, 300) and the new one at (300, 150), so the
             // click lands on neither.
             QTest::mouseClick(s.canvas.get(), Qt::LeftButton, {}, {700, 500});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ShownCanvas shown({storedText("t", "Edit me", TextEditMode::intrinsic(), 100, 300)}, ToolID::text);
        QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, {300, 150});
        ASSERT_NE(overlayViewOf(*shown.canvas), nullptr);
        QTest::keyClicks(overlayViewOf(*shown.canvas), "Hi there");
        EXPECT_EQ(overlayShownText(*shown.canvas), "Hi there");
        // Keystrokes stay in the live edit; the document's history gains nothing until the commit.
        EXPECT_EQ(shown.store().historyState().undoCount, 0);
        c.commit(shown);
        shown.settle();
        EXPECT_EQ(overlayViewOf(*shown.canvas), nullptr);
        EXPECT_EQ(overlayUndoLabel(shown.store()), "Create Text");
        EXPECT_EQ(overlayLastTextSource(shown.store()), "Hi there");
        EXPECT_EQ(shown.session().activeTool(), ToolID::select);
        EXPECT_TRUE(shown.canvas->hasFocus());

        // Ten points inside the stored text's corner at (100, 300). The tool is back to select by
        // now, so this opens the existing text.
        overlayDoubleClick(*shown.canvas, {110, 310});
        ASSERT_NE(overlayViewOf(*shown.canvas), nullptr);
        QTest::keyClick(overlayViewOf(*shown.canvas), Qt::Key_End);
        QTest::keyClicks(overlayViewOf(*shown.canvas), "!");
        c.commit(shown);
        shown.settle();
        EXPECT_EQ(overlayUndoLabel(shown.store()), "Edit Text");
        EXPECT_EQ(overlayStoredSource(shown.store(), "t"), "Edit me!");
        // One step for the creation and one for the edit; a step for each keystroke would give a
        // higher count.
        EXPECT_EQ(shown.store().historyState().undoCount, 2);
    }
}

TEST(TextOverlayView, LabelsRewrapWhileTypedAndEmptiedOrUntypedTextsStoreNothingNew) {
    // The box comes first in the scene, which is what lets the height check below read it from the
    // first element.
    ShownCanvas shown(
        {rectangle("box", 200, 150, 160, 60), storedText("t", "gone", TextEditMode::intrinsic(), 500, 400)});
    shown.session().select({id("box")});
    QTest::keyClick(shown.canvas.get(), Qt::Key_Return);
    TextOverlayView* overlay = overlayViewOf(*shown.canvas);
    ASSERT_NE(overlay, nullptr);
    QTest::keyClicks(overlay, "A label long enough to wrap over several lines");
    const std::string live = overlayShownText(*shown.canvas);
    // The typed text holds no line break, so two of them in the shown text mean that wrapping made
    // at least three lines while the edit was still live.
    EXPECT_GE(std::count(live.begin(), live.end(), '\n'), 2) << live;
    shown.saveScreenshot("text-overlay-label-typing");
    QTest::keyClick(overlay, Qt::Key_Return, Qt::ControlModifier);
    shown.settle();
    EXPECT_EQ(overlayUndoLabel(shown.store()), "Create Label");
    const SceneSnapshot snapshot = shown.store().snapshot();
    // The box started 60 high and must have grown to hold its wrapped label.
    EXPECT_GT(snapshot.elements.begin()->common().geometry.frame.size().height().value(), 60);
    shown.saveScreenshot("text-overlay-label-committed");

    // Emptying an existing text deletes it in one "Edit Text".
    overlayDoubleClick(*shown.canvas, {510, 410});
    ASSERT_NE(overlayViewOf(*shown.canvas), nullptr);
    QTest::keyClick(overlayViewOf(*shown.canvas), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(overlayViewOf(*shown.canvas), Qt::Key_Backspace);
    QTest::keyClick(overlayViewOf(*shown.canvas), Qt::Key_Escape);
    EXPECT_EQ(overlayUndoLabel(shown.store()), "Edit Text");
    // The label was the first step and the deletion the second. The abandoned text further down
    // must leave this count at 2.
    EXPECT_EQ(shown.store().historyState().undoCount, 2);
    // A new text left empty stores nothing.
    shown.session().selectTool(ToolID::text);
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, {600, 100});
    ASSERT_NE(overlayViewOf(*shown.canvas), nullptr);
    QTest::keyClick(overlayViewOf(*shown.canvas), Qt::Key_Escape);
    EXPECT_EQ(shown.store().historyState().undoCount, 2);
    EXPECT_EQ(overlayViewOf(*shown.canvas), nullptr);
}

TEST(TextOverlayView, TabTypesEightSpacesAndCopyingAWrappedSelectionGivesTheStoredText) {
    ShownCanvas shown({storedText("w", "alpha beta gamma delta", TextEditMode::constrained(70), 100, 100)},
                      ToolID::text);
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, {400, 300});
    TextOverlayView* overlay = overlayViewOf(*shown.canvas);
    ASSERT_NE(overlay, nullptr);
    QTest::keyClicks(overlay, "ab");
    QTest::keyClick(overlay, Qt::Key_Tab);
    // Tab adds eight spaces whatever the column: two letters and eight spaces put the caret at 10.
    // Advancing to the next multiple of eight would have stopped at 8.
    EXPECT_EQ(overlayShownText(*shown.canvas), "ab        ");
    EXPECT_EQ(overlayEntryOf(*shown.canvas).overlay().surface()->selection, TextOverlaySelection::at(10));
    // Qt normally moves the focus on Tab, so the editor has to take the key for itself.
    EXPECT_TRUE(overlay->hasFocus());
    QTest::keyClicks(overlay, "c");
    EXPECT_EQ(overlayShownText(*shown.canvas), "ab        c");
    QTest::keyClick(overlay, Qt::Key_Escape);

    overlayDoubleClick(*shown.canvas, {110, 110});
    // The earlier pointer belongs to the edit that Escape ended, so the view is looked up afresh.
    overlay = overlayViewOf(*shown.canvas);
    ASSERT_NE(overlay, nullptr);
    // The text must really be wrapped on screen, or the clipboard check could not tell displayed
    // text from stored text.
    ASSERT_NE(overlayShownText(*shown.canvas).find('\n'), std::string::npos);
    QTest::keyClick(overlay, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(overlay, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "alpha beta gamma delta");
    // Cut takes the selection out; paste brings plain characters back.
    QTest::keyClick(overlay, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(overlayShownText(*shown.canvas), "");
    QTest::keyClick(overlay, Qt::Key_V, Qt::ControlModifier);
    // The source is compared here because the pasted text wraps again and its shown form has
    // breaks.
    EXPECT_EQ(overlayEntryOf(*shown.canvas).overlay().edit()->source(), "alpha beta gamma delta");
    QTest::keyClick(overlay, Qt::Key_Escape);
}

// The canvas carries window-wide Undo and Save actions with counters, which show whether a key
// went to the editor or on to the window.
TEST(TextOverlayView, UndoInsideTheEditorUndoesTypingAndLeavesTheDocumentsHistoryAlone) {
    ShownCanvas shown({rectangle("r", 500, 400, 50, 50)}, ToolID::text);
    // The window's Undo, as the Edit menu binds it.
    int documentUndos = 0;
    QAction undoAction(shown.canvas.get());
    undoAction.setShortcut(QKeySequence::Undo);
    undoAction.setShortcutContext(Qt::WindowShortcut);
    QObject::connect(&undoAction, &QAction::triggered, [&] {
        ++documentUndos;
        (void)shown.store().undo();
    });
    shown.canvas->addAction(&undoAction);
    // A window shortcut the editor has no use for still reaches the window.
    int saves = 0;
    QAction saveAction(shown.canvas.get());
    saveAction.setShortcut(QKeySequence::Save);
    saveAction.setShortcutContext(Qt::WindowShortcut);
    QObject::connect(&saveAction, &QAction::triggered, [&] { ++saves; });
    shown.canvas->addAction(&saveAction);
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, {200, 200});
    TextOverlayView* overlay = overlayViewOf(*shown.canvas);
    ASSERT_NE(overlay, nullptr);
    QTest::keyClicks(overlay, "first");
    // Moving the caret splits the typing into two runs, so the first undo takes back "the " and
    // leaves "first".
    QTest::keyClick(overlay, Qt::Key_Home);
    QTest::keyClicks(overlay, "the ");
    EXPECT_EQ(overlayShownText(*shown.canvas), "the first");
    // Save reaches the window while the edit stays open, and no letter "s" is typed into the text.
    QTest::keyClick(overlay, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(overlayShownText(*shown.canvas), "the first");
    QTest::keyClick(overlay, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(overlayShownText(*shown.canvas), "first");
    EXPECT_EQ(documentUndos, 0);
    QTest::keyClick(overlay, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(overlayShownText(*shown.canvas), "the first");
    QTest::keyClick(overlay, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(overlayUndoLabel(shown.store()), "Create Text");
    // Once the edit is over, Undo is the document's and takes the whole edit away.
    QTest::keyClick(shown.canvas.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(documentUndos, 1);
    // Only the rectangle is left: one document undo removed the text with everything typed into
    // it.
    EXPECT_EQ(shown.store().snapshot().elements.size(), 1U);
}

TEST(TextOverlayView, AnInputMethodShowsItsMarkedTextAndStoresOnlyWhatItCommits) {
    ShownCanvas shown({}, ToolID::text);
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, {200, 200});
    TextOverlayView* overlay = overlayViewOf(*shown.canvas);
    ASSERT_NE(overlay, nullptr);
    // The events below are sent directly to the widget and would arrive even with input methods
    // disabled, so the two settings a real input method depends on are checked separately.
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(overlay->inputMethodQuery(Qt::ImEnabled).toBool());
    QTest::keyClicks(overlay, "a");
    sendOverlayInputMethod(*overlay, "zh", {});
    sendOverlayInputMethod(*overlay, "zhong", {});
    // The second preedit replaces the first; appending it would have shown "azhzhong".
    EXPECT_EQ(overlayShownText(*shown.canvas), "azhong");
    // The marked text "zhong" is five units long and begins at offset 1, after the "a".
    EXPECT_EQ(overlayEntryOf(*shown.canvas).overlay().surface()->markedRange, (TextRange{1, 5}));
    // Input methods use this rectangle to place their candidate window beside the caret.
    EXPECT_TRUE(overlay->inputMethodQuery(Qt::ImCursorRectangle).toRectF().isValid());
    shown.saveScreenshot("text-overlay-marked-text");
    sendOverlayInputMethod(*overlay, {}, QStringLiteral("中文"));
    EXPECT_EQ(overlayShownText(*shown.canvas), "a中文");
    EXPECT_FALSE(overlayEntryOf(*shown.canvas).overlay().surface()->markedRange);
    QTest::keyClick(overlay, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(overlayLastTextSource(shown.store()), "a中文");
    // Neither the preedit changes nor the commit string adds a step of its own; the whole edit is
    // one.
    EXPECT_EQ(shown.store().historyState().undoCount, 1);
}

TEST(TextOverlayView, RightToLeftCombiningAndCjkTextKeepTheCaretOnCharacterBoundaries) {
    struct Case {
        const char* label;
        QString text;
    };
    const Case cases[] = {
        {"right to left", QStringLiteral("שלום עולם")},
        {"combining marks", QStringLiteral("e\u0301te\u0301 cafe\u0301")},
        {"CJK", QStringLiteral("漢字かな交じり文")},
        {"emoji sequences", QStringLiteral("a\U0001F469\u200D\U0001F4BBb")},
    };
    ShownCanvas shown({}, ToolID::text);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Committing the previous case switched the tool back to select, so the text tool is
        // chosen again for each text.
        shown.session().selectTool(ToolID::text);
        QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, {100, 80 + 100 * row++});
        TextOverlayView* overlay = overlayViewOf(*shown.canvas);
        ASSERT_NE(overlay, nullptr);
        sendOverlayInputMethod(*overlay, {}, c.text);
        const std::u16string units = c.text.toStdU16String();
        // Boundaries are offsets in UTF-16 units. In the emoji case the sequence takes 2 + 1 + 2 =
        // 5 units between "a" and "b", so a caret at 2 to 5 would split it.
        const std::vector<std::size_t> boundaries = Text::characterBoundaries(units);
        const auto caret = [&] { return overlayEntryOf(*shown.canvas).overlay().surface()->selection.caret; };
        // Left from the end visits every character boundary once, backwards.
        std::vector<std::size_t> visited{static_cast<std::size_t>(caret())};
        // The caret starts at the end, so one press fewer than there are boundaries reaches the
        // start. The same check covers the right-to-left case, so Left goes backwards in text
        // order there too.
        for (std::size_t step = 0; step + 1 < boundaries.size(); ++step) {
            QTest::keyClick(overlay, Qt::Key_Left);
            visited.push_back(static_cast<std::size_t>(caret()));
        }
        std::reverse(visited.begin(), visited.end());
        EXPECT_EQ(visited, boundaries);
        // A press anywhere on the text lands on a boundary.
        const QRect box = overlay->rect();
        // Presses every 7 points along the middle of the overlay, close enough together to land
        // inside wide glyphs as well as between them.
        for (int x = 0; x < box.width(); x += 7) {
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(x, box.height() / 2));
            EXPECT_TRUE(std::find(boundaries.begin(), boundaries.end(), static_cast<std::size_t>(caret())) !=
                        boundaries.end())
                << caret();
        }
        QTest::keyClick(overlay, Qt::Key_Backspace);
        QTest::keyClick(overlay, Qt::Key_End);
        // The first letter of the label picks the file name, and case matters: "c" is combining
        // marks, "C" is CJK.
        shown.saveScreenshot(std::string("text-overlay-script-") + (c.label[0] == 'r'   ? "rtl"
                                                                    : c.label[0] == 'c' ? "combining"
                                                                    : c.label[0] == 'C' ? "cjk"
                                                                                        : "emoji"));
        QTest::keyClick(overlay, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(overlayUndoLabel(shown.store()), "Create Text");
    }
}

TEST(TextOverlayView, ACaretPlacedByAPressStartsANewRunOfLineMoves) {
    ShownCanvas shown({}, ToolID::text);
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, {100, 80});
    TextOverlayView* overlay = overlayViewOf(*shown.canvas);
    ASSERT_NE(overlay, nullptr);
    // Lines 0 and 2 alike, line 1 shorter: 0..6, 7..9, 10..16.
    sendOverlayInputMethod(*overlay, {}, QStringLiteral("abcdef\nab\nabcdef"));
    const auto caret = [&] { return overlayEntryOf(*shown.canvas).overlay().surface()->selection.caret; };
    QTest::keyClick(overlay, Qt::Key_Home, Qt::ControlModifier);
    // Five steps right put the caret at column 5 of the first line, a column that the short middle
    // line does not have.
    for (int step = 0; step < 5; ++step)
        QTest::keyClick(overlay, Qt::Key_Right);
    QTest::keyClick(overlay, Qt::Key_Down);
    QTest::keyClick(overlay, Qt::Key_Down);
    // The column survives the short line: 10 + 5 = 15. Taking the column anew from the end of "ab"
    // would give 12.
    EXPECT_EQ(caret(), 15);
    // A press at the start of the first line: the next line move goes down from there.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(1, 10));
    ASSERT_EQ(caret(), 0);
    QTest::keyClick(overlay, Qt::Key_Down);
    // Offset 7 is the start of the middle line. Had the press kept the old column 5, the caret
    // would have gone to that line's end at 9.
    EXPECT_EQ(caret(), 7);
}

// Uses a plain container in place of the shown canvas helper, because the test needs a second
// widget that can take the focus.
TEST(TextOverlayView, AClickOnAnotherWidgetFinishesTheEditAndStillReachesIt) {
    CanvasViewTest::CanvasWindow window({}, ToolID::text);
    QWidget container;
    auto* layout = new QVBoxLayout(&container);
    auto* field = new QLineEdit;
    // The layout hands the canvas to the container, which deletes it. The container is declared
    // after the window, so the canvas goes before the state it works on.
    auto* canvas = new EditorCanvasView(window.collaborators());
    layout->addWidget(field);
    layout->addWidget(canvas, 1);
    container.resize(800, 600);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    container.activateWindow();
    canvas->setFocus();
    // Window activation is asynchronous on many platforms, so the test waits up to two seconds for
    // the focus before it clicks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->hasFocus(); }, 2000));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, {200, 200});
    ASSERT_NE(overlayViewOf(*canvas), nullptr);
    QTest::keyClicks(overlayViewOf(*canvas), "kept");
    // One click has to do two things: commit the text and give the field the focus, so that the
    // next keys go there.
    QTest::mouseClick(field, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(overlayUndoLabel(*window.store), "Create Text");
    EXPECT_FALSE(overlayEntryOf(*canvas).hasLiveEdit());
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "typed");
    EXPECT_EQ(field->text(), "typed");
    // Interactions end here explicitly, while the window and the container both still exist.
    canvas->tearDownInteractions();
}

TEST(TextOverlayView, ARetainedFailureKeepsTheEditOnScreenAndBlocksTheWindowClose) {
    ShownCanvas shown(
        {storedText("t", "Keep", TextEditMode::intrinsic(), 100, 100), rectangle("r", 500, 400, 20, 20)});
    overlayDoubleClick(*shown.canvas, {110, 110});
    TextOverlayView* overlay = overlayViewOf(*shown.canvas);
    ASSERT_NE(overlay, nullptr);
    QTest::keyClick(overlay, Qt::Key_End);
    QTest::keyClicks(overlay, "ing");
    // An open gesture on another element stands in the way of the commit that closing needs, which
    // is how the test provokes the failure.
    ASSERT_TRUE(shown.store().beginGesture(GestureID{9}, "Move", {GestureTarget::existing(id("r"))}));
    const EditorCanvasClosePreparation preparation = shown.canvas->prepareForClose();
    EXPECT_TRUE(preparation.isBlocked());
    // The same widget must still be there, not a reopened one, with its focus and the typed text
    // intact.
    EXPECT_EQ(overlayViewOf(*shown.canvas), overlay);
    EXPECT_TRUE(overlay->hasFocus());
    EXPECT_EQ(overlayShownText(*shown.canvas), "Keeping");
    shown.saveScreenshot("text-overlay-retained");
    ASSERT_TRUE(shown.store().cancelGesture(GestureID{9}));
    // With the gesture gone, a second attempt commits the retained edit, and "Keep" plus "ing"
    // reaches the store.
    EXPECT_FALSE(shown.canvas->prepareForClose().isBlocked());
    EXPECT_EQ(overlayStoredSource(shown.store(), "t"), "Keeping");
}

} // namespace vantiro
