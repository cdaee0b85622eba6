// The Edit menu in the document window: Select All reaches the canvas, and while a text is edited in place
// Undo, Redo, Cut, Copy, Paste and Select All act on the edited text and its own typing, never on the
// drawing, whose history stays as it was until the edit ends.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/CanvasTextEntry.hpp"
#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "DrawEditor/CanvasView/TextOverlayView.hpp"
#include "Vantiro/StyleInspector/ColorSquare.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
#include "Vantiro/Window/EditorWindowDependencies.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

using namespace vantiro;
using namespace vantiro::WindowTest;

// Named, so that the helpers stay apart from other files of the same unity batch.
namespace editmenu {

// Where the test's text is made, in canvas view points, and a point inside it once it holds a word.
constexpr QPoint textPlace(420, 320);
constexpr QPoint insideText(432, 332);

TextOverlayView* openOverlay(DocumentView& window) {
    for (TextOverlayView* view : window.canvas()->findChildren<TextOverlayView*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

const TextOverlayController* overlayController(DocumentView& window) {
    const auto* entry =
        dynamic_cast<const CanvasTextEntry*>(window.canvas()->controller().textEditingRoute());
    return entry != nullptr ? &entry->overlay() : nullptr;
}

// What the in-place editor shows; empty without a live edit.
std::u16string shownText(DocumentView& window) {
    const TextOverlayController* overlay = overlayController(window);
    return overlay != nullptr && overlay->surface() ? overlay->surface()->text : std::u16string();
}

// A double press as the pointer makes it, with the stamps a person's double click has.
void doubleClick(QWidget& widget, QPoint at) {
    static std::uint64_t time = 5'000'000;
    time += 10'000;
    const QPointF global = widget.mapToGlobal(QPointF(at));
    for (int click = 0; click < 2; ++click) {
        QMouseEvent press(click == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, QPointF(at),
                          global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(time + click * 100);
        QCoreApplication::sendEvent(&widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        release.setTimestamp(time + click * 100 + 50);
        QCoreApplication::sendEvent(&widget, &release);
    }
    settle();
}

const Element* findText(const EditorStore& store) {
    for (const Element& element : store.snapshot().elements)
        if (element.kind().asText() != nullptr && !element.common().isDeleted)
            return &element;
    return nullptr;
}

// The text element of a saved file: its text and stroke colour.
struct SavedText {
    std::string text;
    std::string strokeColor;
};

std::optional<SavedText> savedText(const std::string& path) {
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(VantiroTest::readFile(path)));
    for (const QJsonValue& value : document.object().value("elements").toArray()) {
        const QJsonObject element = value.toObject();
        if (element.value("type").toString() == "text")
            return SavedText{element.value("text").toString().toStdString(),
                             element.value("strokeColor").toString().toStdString()};
    }
    return std::nullopt;
}

// The document window over a copy of the two rectangles, with a text "Note" made with the text tool,
// selected, its stroke colour changed from the inspector, and being edited again with "QQ" typed.
class EditMenuDuringTextEdit : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(VantiroTest::fixture("two-rectangles.excalidraw"), path);
        launched.emplace(std::vector<std::string>{path});
        window = &launched->window();
        activate(*window);
        clickToolBarButton(*window, "tool.text");
        QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, textPlace);
        settle();
        TextOverlayView* creating = openOverlay(*window);
        ASSERT_NE(creating, nullptr);
        QTest::keyClicks(creating, "Note");
        QTest::keyClick(creating, Qt::Key_Return, Qt::ControlModifier);
        settle();
        const Element* text = findText(store());
        ASSERT_NE(text, nullptr);
        window->dependencies().session()->select({text->id()});
        settle();
        originalColor = text->common().style.strokeColor().rawValue;

        // A real click on one of the stroke row's quick picks the text does not have yet (the drawing
        // defaults, which other tests change, gave it its colour): one undoable step.
        ColorSquare* swatch = nullptr;
        for (int index = 1; index <= 5 && swatch == nullptr; ++index) {
            auto* pick = window->inspector()->findChild<ColorSquare*>(
                QString("style.color.stroke.preset.%1").arg(index));
            if (pick != nullptr && !pick->accessibleName().endsWith(QString::fromStdString(originalColor)))
                swatch = pick;
        }
        ASSERT_NE(swatch, nullptr);
        QTest::mouseClick(swatch, Qt::LeftButton);
        settle();
        ASSERT_EQ(store().historyState().undo->label, "Stroke Color");
        newColor = findText(store())->common().style.strokeColor().rawValue;
        ASSERT_NE(newColor, originalColor);

        doubleClick(*window->canvas(), insideText);
        overlay = openOverlay(*window);
        ASSERT_NE(overlay, nullptr);
        QTest::keyClick(overlay, Qt::Key_End);
        QTest::keyClicks(overlay, "QQ");
        settle();
        ASSERT_EQ(shownText(*window), u"NoteQQ");
        undoCount = store().historyState().undoCount;
        elementCount = store().snapshot().elements.size();
    }

    EditorStore& store() const { return *window->dependencies().store(); }

    // Nothing in the drawing moved under the edit.
    void expectDocumentUntouched() const {
        EXPECT_EQ(store().historyState().undoCount, undoCount);
        EXPECT_EQ(store().historyState().undo->label, "Stroke Color");
        EXPECT_EQ(store().snapshot().elements.size(), elementCount);
        EXPECT_EQ(findText(store())->common().style.strokeColor().rawValue, newColor);
        EXPECT_NE(openOverlay(*window), nullptr) << "the edit is still live";
    }

    VantiroTest::TemporaryFolder folder;
    std::string path = folder.file("drawing.excalidraw");
    std::optional<LaunchedApp> launched;
    DocumentView* window = nullptr;
    TextOverlayView* overlay = nullptr;
    std::string originalColor;
    std::string newColor;
    std::int64_t undoCount = 0;
    std::size_t elementCount = 0;
};

TEST_F(EditMenuDuringTextEdit, UndoFromTheKeyboardStepsThroughTheTypingAndNothingIsLost) {
    // Alt, Right to Edit, Down into it, Return on its first item.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Alt);
    QTest::keyClick(window->menuBar(), Qt::Key_Right);
    QTest::keyClick(window->menuBar(), Qt::Key_Down);
    auto* edit = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(edit, nullptr) << "the Edit menu opened from the keyboard";
    ASSERT_EQ(edit->title(), "Edit");
    ASSERT_NE(edit->activeAction(), nullptr);
    EXPECT_EQ(edit->activeAction()->text(), "Undo Typing");
    saveScreenshot(*edit, "window-edit-menu-during-text-edit");
    QTest::keyClick(edit, Qt::Key_Return);
    settle();

    expectDocumentUntouched();
    const std::u16string left = shownText(*window);
    EXPECT_LT(left.size(), std::u16string(u"NoteQQ").size()) << "the typing was taken back";
    EXPECT_EQ(left.substr(0, 4), u"Note");
    saveScreenshot(*window, "window-undo-typing-from-the-menu");

    // A press on the empty canvas finishes the edit; the file keeps the colour and what the editor showed.
    QTest::mouseClick(window->canvas(), Qt::LeftButton, {},
                      QPoint(window->canvas()->width() - 40, window->canvas()->height() - 40));
    settle();
    EXPECT_EQ(openOverlay(*window), nullptr);
    ASSERT_TRUE(chooseMenuItem(*window, "File", "Save"));
    const std::optional<SavedText> saved = savedText(path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->strokeColor, newColor);
    EXPECT_EQ(QString::fromStdString(saved->text).toStdU16String(), left);
}

TEST_F(EditMenuDuringTextEdit, EachEditActionWorksOnTheEditedText) {
    // The titles and enabled states are the editor's: typing to take back, nothing selected to cut.
    EXPECT_EQ(menuAction(*window, "Edit", "Undo Typing") != nullptr, true);
    ASSERT_NE(menuAction(*window, "Edit", "Cut"), nullptr);
    EXPECT_FALSE(menuAction(*window, "Edit", "Cut")->isEnabled());
    EXPECT_FALSE(menuAction(*window, "Edit", "Copy")->isEnabled());

    ASSERT_TRUE(chooseMenuItem(*window, "Edit", "Undo Typing"));
    EXPECT_NE(shownText(*window), u"NoteQQ");
    ASSERT_TRUE(chooseMenuItem(*window, "Edit", "Redo Typing"));
    EXPECT_EQ(shownText(*window), u"NoteQQ");
    expectDocumentUntouched();

    ASSERT_TRUE(chooseMenuItem(*window, "Edit", "Select All"));
    EXPECT_EQ(window->dependencies().session()->selectedIDs().size(), 1u) << "the drawing's selection stays";
    ASSERT_TRUE(chooseMenuItem(*window, "Edit", "Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "NoteQQ");
    ASSERT_TRUE(chooseMenuItem(*window, "Edit", "Cut"));
    EXPECT_EQ(shownText(*window), u"");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "NoteQQ");
    expectDocumentUntouched();

    QGuiApplication::clipboard()->setText("pasted");
    ASSERT_TRUE(chooseMenuItem(*window, "Edit", "Paste"));
    EXPECT_EQ(shownText(*window), u"pasted");
    expectDocumentUntouched();
    saveScreenshot(*window, "window-paste-into-text-edit");

    // The same keys in the editor: Select All and Undo stay in the edit.
    QTest::keyClick(overlay, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(overlay, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(shownText(*window), u"");
    expectDocumentUntouched();
}

TEST(EditMenuSelectAll, SelectsEveryElementFromTheKeyAndTheMenu) {
    LaunchedApp launched({VantiroTest::fixture("two-rectangles.excalidraw")});
    DocumentView& window = launched.window();
    activate(window);
    EditorSession& session = *window.dependencies().session();
    ASSERT_TRUE(session.selectedIDs().empty());
    QAction* selectAll = menuAction(window, "Edit", "Select All");
    ASSERT_NE(selectAll, nullptr);
    EXPECT_EQ(selectAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));

    QTest::keyClick(window.canvas(), Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_EQ(session.selectedIDs().size(), 2u) << "Ctrl+A on the canvas";
    saveScreenshot(window, "window-select-all");

    session.clearSelection();
    settle();
    ASSERT_TRUE(chooseMenuItem(window, "Edit", "Select All"));
    EXPECT_EQ(session.selectedIDs().size(), 2u) << "Edit › Select All";
}

} // namespace editmenu
