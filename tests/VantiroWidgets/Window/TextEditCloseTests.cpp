// Closing a document window while a text is being edited in place: the edit is made durable before the
// save question, and an edit that cannot be stored keeps the window open with the refusal logged.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "DrawEditor/CanvasView/TextOverlayView.hpp"
#include "Platform/Log/LogSink.hpp"
#include "Platform/Log/TestSink.hpp"
#include "Vantiro/Window/EditorWindowDependencies.hpp"

#include <gtest/gtest.h>

#include <QTest>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

TextOverlayView* openOverlay(DocumentView& window) {
    for (TextOverlayView* view : window.canvas()->findChildren<TextOverlayView*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

std::vector<std::string> storedTexts(const EditorStore& store) {
    std::vector<std::string> texts;
    for (const Element& element : store.snapshot().elements)
        if (const TextElement* text = element.kind().asText(); text != nullptr && !element.common().isDeleted)
            texts.push_back(text->text());
    return texts;
}

class TextEditClose : public ::testing::Test {
protected:
    // A new text typed with the text tool in the window of the two rectangles, the editor still open.
    void SetUp() override {
        window = &launched.window();
        settle();
        clickToolBarButton(*window, "tool.text");
        QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, QPoint(420, 320));
        settle();
        overlay = openOverlay(*window);
        ASSERT_NE(overlay, nullptr);
        QTest::keyClicks(overlay, "Hello");
        settle();
        launched.prompts().saveChanges = SaveChangesChoice::cancel;
    }

    std::vector<std::string> refusals() const {
        std::vector<std::string> lines;
        for (const Log::Record& record : sink->records("com.vantiro.mac.editor", "window-lifecycle"))
            lines.push_back(record.message);
        return lines;
    }

    std::shared_ptr<Log::TestSink> sink = std::make_shared<Log::TestSink>();
    Log::ScopedSink scoped{sink};
    LaunchedApp launched{{VantiroTest::fixture("two-rectangles.excalidraw")}};
    DocumentView* window = nullptr;
    TextOverlayView* overlay = nullptr;
};

TEST_F(TextEditClose, ClosingCommitsTheEditBeforeTheSaveQuestion) {
    EditorStore& store = *window->dependencies().store();
    ASSERT_TRUE(storedTexts(store).empty());
    window->close();
    settle();
    // The close was held back until the text was stored, then went on to the question, answered "cancel".
    EXPECT_EQ(storedTexts(store), std::vector<std::string>{"Hello"});
    ASSERT_TRUE(store.historyState().undo.has_value());
    EXPECT_EQ(store.historyState().undo->label, "Create Text");
    EXPECT_EQ(launched.prompts().savePromptsAsked.size(), 1u);
    EXPECT_EQ(launched.windows().size(), 1u);
    EXPECT_EQ(openOverlay(*window), nullptr);
    EXPECT_TRUE(refusals().empty());
}

TEST_F(TextEditClose, AnEditThatCannotBeStoredKeepsTheWindowOpen) {
    EditorStore& store = *window->dependencies().store();
    // Another interaction holds the store, so the edit cannot be stored now and stays on screen.
    ASSERT_TRUE(
        store.beginGesture(GestureID{9}, "Move", {GestureTarget::existing(*ElementID::fromRawValue("r1"))}));
    window->close();
    settle();
    EXPECT_TRUE(launched.prompts().savePromptsAsked.empty());
    EXPECT_EQ(launched.windows().size(), 1u);
    EXPECT_EQ(openOverlay(*window), overlay);
    EXPECT_TRUE(storedTexts(store).empty());
    EXPECT_EQ(refusals(),
              std::vector<std::string>{"window lifecycle refused stage=close category=text-transaction"});
    saveScreenshot(*window, "window-text-edit-close-refused");

    // Once the store is free the same close goes through: the text is stored, then the question comes.
    ASSERT_TRUE(store.cancelGesture(GestureID{9}));
    window->close();
    settle();
    EXPECT_EQ(storedTexts(store), std::vector<std::string>{"Hello"});
    EXPECT_EQ(launched.prompts().savePromptsAsked.size(), 1u);
}

} // namespace
