// Where the keyboard goes in the document window: the style inspector's clicked controls leave it with the
// canvas, the hexadecimal colour field holds it while typed in and hands it back, and a popup opening in the
// middle of a drag leaves no gesture running.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "Vantiro/StyleInspector/ColorSquare.hpp"
#include "Vantiro/StyleInspector/StyleColorRow.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
#include "Vantiro/StyleInspector/StyleOpacitySlider.hpp"
#include "Vantiro/StyleInspector/StyleOptionMenu.hpp"
#include "Vantiro/Window/EditorWindowDependencies.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vantiro;
using namespace vantiro::WindowTest;

// Named, so that the helpers stay apart from other files of the same unity batch.
namespace keyboardfocus {

ElementID elementID(const char* identifier) {
    return *ElementID::fromRawValue(identifier);
}

std::optional<Element> element(DocumentView& window, const char* identifier) {
    for (const Element& found : window.dependencies().store()->snapshot().elements)
        if (found.id() == elementID(identifier) && !found.common().isDeleted)
            return found;
    return std::nullopt;
}

// A key as the person presses it: to whichever widget has the keyboard.
void pressKey(Qt::Key key) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key);
    settle();
}

// With r1 selected, an arrow nudges it, a tool letter picks the tool, and Delete deletes it: the canvas
// has the keyboard.
void expectKeysActOnTheCanvas(DocumentView& window) {
    EXPECT_EQ(QApplication::focusWidget(), window.canvas());
    const std::optional<Element> before = element(window, "r1");
    ASSERT_TRUE(before.has_value());
    pressKey(Qt::Key_Right);
    const std::optional<Element> nudged = element(window, "r1");
    ASSERT_TRUE(nudged.has_value());
    EXPECT_GT(nudged->common().geometry.frame.minX().value(), before->common().geometry.frame.minX().value())
        << "the arrow nudged the rectangle";
    pressKey(Qt::Key_R);
    EXPECT_EQ(window.dependencies().session()->activeTool(), ToolID::rectangle) << "the tool letter";
    pressKey(Qt::Key_V);
    pressKey(Qt::Key_Delete);
    EXPECT_FALSE(element(window, "r1").has_value()) << "Delete deleted the selection";
}

// The window over the two rectangles with the canvas holding the keyboard and r1 selected.
struct FocusedWindow {
    FocusedWindow() : window(launched.window()) {
        activate(window);
        window.canvas()->setFocus();
        window.dependencies().session()->select({elementID("r1")});
        settle();
    }

    template <typename Row> Row* row(StyleField field) const {
        return qobject_cast<Row*>(window.inspector()->row(field));
    }
    std::int64_t undoCount() const { return window.dependencies().store()->historyState().undoCount; }

    LaunchedApp launched{{VantiroTest::fixture("two-rectangles.excalidraw")}};
    DocumentView& window;
};

TEST(KeyboardAfterInspector, ClickedControlsLeaveTheKeyboardWithTheCanvas) {
    struct Case {
        const char* name;
        std::function<void(FocusedWindow&)> click;
    };
    const Case cases[] = {
        {"swatch",
         [](FocusedWindow& t) {
             auto* swatch = t.window.inspector()->findChild<ColorSquare*>("style.color.stroke.preset.2");
             ASSERT_NE(swatch, nullptr);
             QTest::mouseClick(swatch, Qt::LeftButton);
         }},
        {"option-menu",
         [](FocusedWindow& t) {
             StyleOptionMenu* menu = t.row<StyleOptionMenu>(StyleField::strokeStyle);
             ASSERT_NE(menu, nullptr);
             // The menu runs a loop of its own once it shows: its item is chosen from inside that loop.
             QTimer::singleShot(0, [] {
                 if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                     popup->actions().at(1)->trigger();
                     popup->close();
                 }
             });
             QTest::mouseClick(menu->button(), Qt::LeftButton);
             // A window system makes the window active again once its popup closes; the offscreen
             // platform leaves no window active.
             if (QGuiApplication::platformName() == "offscreen")
                 activate(t.window);
         }},
        {"slider",
         [](FocusedWindow& t) {
             StyleOpacitySlider* opacity = t.row<StyleOpacitySlider>(StyleField::opacity);
             ASSERT_NE(opacity, nullptr);
             QWidget* slider = opacity->slider();
             QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 3, slider->height() / 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusedWindow focused;
        const std::int64_t before = focused.undoCount();
        c.click(focused);
        settle();
        EXPECT_EQ(focused.undoCount(), before + 1) << "the click changed the style";
        saveScreenshot(focused.window, std::string("window-keyboard-after-") + c.name);
        expectKeysActOnTheCanvas(focused.window);
    }
}

TEST(KeyboardAfterInspector, TheHexFieldHoldsTheKeyboardWhileTypedInAndHandsItBack) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool changesColor;
    };
    for (const Case& c : {Case{"Return", Qt::Key_Return, true}, Case{"Escape", Qt::Key_Escape, false}}) {
        SCOPED_TRACE(c.name);
        FocusedWindow focused;
        StyleColorRow* stroke = focused.row<StyleColorRow>(StyleField::strokeColor);
        ASSERT_NE(stroke, nullptr);
        QTest::mouseClick(stroke->currentColor(), Qt::LeftButton);
        settle();
        ASSERT_NE(stroke->popover(), nullptr);
        auto* hex = stroke->popover()->findChild<QLineEdit*>();
        ASSERT_NE(hex, nullptr);
        QTest::mouseClick(hex, Qt::LeftButton);
        hex->selectAll();
        // Typed letters go into the field, not to the canvas's tools.
        QTest::keyClicks(static_cast<QWidget*>(nullptr), "abc");
        EXPECT_EQ(hex->text(), "abc");
        EXPECT_EQ(focused.window.dependencies().session()->activeTool(), ToolID::select);
        saveScreenshot(*stroke->popover(), std::string("window-hex-field-typed-") + c.name);
        const std::int64_t before = focused.undoCount();
        pressKey(c.key);
        EXPECT_EQ(focused.undoCount(), before + (c.changesColor ? 1 : 0));
        expectKeysActOnTheCanvas(focused.window);
    }
}

// A drag on the canvas, a popup taking the keyboard and the pointer before the release: no gesture is
// left running, nothing is drawn, and the keys reach the canvas's commands again.
TEST(PopupDuringADrag, LeavesNoGestureRunning) {
    FocusedWindow focused;
    DocumentView& window = focused.window;
    clickToolBarButton(window, "tool.rectangle");
    window.dependencies().session()->select({elementID("r1")});
    drag(*window.canvas(), QPoint(300, 300), QPoint(380, 360), false);
    ASSERT_TRUE(window.dependencies().store()->hasActiveGesture());

    QMenu popup;
    popup.addAction("Popup item");
    popup.popup(window.canvas()->mapToGlobal(QPoint(380, 360)));
    settle();
    QTest::mouseRelease(window.canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(380, 360));
    popup.close();
    settle();
    saveScreenshot(window, "window-popup-during-drag");

    EXPECT_FALSE(window.dependencies().store()->hasActiveGesture());
    EXPECT_FALSE(window.canvas()->controller().isPointerInteractionLive());
    EXPECT_EQ(window.dependencies().store()->snapshot().elements.size(), 2u) << "the drag drew nothing";
    clickToolBarButton(window, "tool.select");
    window.canvas()->setFocus();
    window.dependencies().session()->select({elementID("r1")});
    settle();
    expectKeysActOnTheCanvas(window);
}

} // namespace keyboardfocus
