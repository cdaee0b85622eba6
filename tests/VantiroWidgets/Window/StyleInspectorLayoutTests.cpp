// The style panel's layout in the document window: option buttons wide enough for their titles beside
// the menu's arrow, menus that open on the screen towards the panel, and a window the window system makes
// smaller than its minimum that still shows the panel whole beside the canvas.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
#include "Vantiro/StyleInspector/StyleOptionMenu.hpp"

#include <gtest/gtest.h>

#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

// The cast gives null when the row is not an option menu, so the tests assert on the result before
// they use it.
StyleOptionMenu* layoutOptionMenu(DocumentView& window, StyleField field) {
    return qobject_cast<StyleOptionMenu*>(window.inspector()->row(field));
}

// The menu's global geometry while it is open, found from inside its own event loop and then closed.
QRect openMenuGeometry(QToolButton& button) {
    // Stays a null rectangle when the menu has not become visible within two seconds, which the
    // caller must check before comparing edges.
    QRect geometry;
    // Queued before showMenu(), which does not return until the menu closes: the zero timer fires
    // inside the menu's own event loop, the one place where the open menu can be measured.
    QTimer::singleShot(0, &button, [&] {
        if (QMenu* menu = button.menu()) {
            if (QTest::qWaitFor([&] { return menu->isVisible(); }, 2000))
                geometry = menu->geometry();
            // Closed even when the wait ran out, because otherwise showMenu() would not return and
            // the test would hang.
            menu->close();
        }
    });
    button.showMenu();
    return geometry;
}

// Measures each title in the menu, not just the chosen one, so that a later choice cannot outgrow
// the button.
TEST(StyleInspectorLayout, OptionButtonsHaveRoomForTheirLongestTitleBesideTheArrow) {
    struct Case {
        ToolID tool;
        StyleField field;
    };
    // Nothing is selected in this launch, so each field is paired with a tool whose defaults bring
    // its row into the panel.
    const Case cases[] = {
        {ToolID::text, StyleField::textSize},       {ToolID::text, StyleField::textFont},
        {ToolID::rectangle, StyleField::fillStyle}, {ToolID::arrow, StyleField::startArrowhead},
        {ToolID::arrow, StyleField::endArrowhead},
    };
    LaunchedApp launched({});
    DocumentView& window = launched.window();
    for (const Case& c : cases) {
        SCOPED_TRACE(StyleFields::commandID(c.field).rawValue);
        window.dependencies().session()->selectTool(c.tool);
        // The row is looked up only after the queued updates have run, and again for each case,
        // since the tool decides which rows there are.
        settle();
        StyleOptionMenu* row = layoutOptionMenu(window, c.field);
        ASSERT_NE(row, nullptr);
        QToolButton* button = row->button();
        ASSERT_NE(button->menu(), nullptr);
        QStyleOptionToolButton option;
        option.initFrom(button);
        option.features = QStyleOptionToolButton::HasMenu;
        // The arrow's width comes from the style in use, so the check holds whatever style the
        // tests run with.
        const int arrow = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        int longest = 0;
        for (QAction* action : button->menu()->actions())
            longest = std::max(longest, button->fontMetrics().horizontalAdvance(action->text()));
        // With a longest title of 70 pixels and an arrow of 12, the button must be at least 82
        // pixels wide.
        EXPECT_GE(button->width(), longest + arrow) << button->text().toStdString();
        // The button sits inside the panel.
        const QRect inPanel(button->mapTo(window.inspector(), QPoint(0, 0)), button->size());
        EXPECT_LE(inPanel.right(), window.inspector()->width());
        // One picture for the text tool and one for the arrow tool; the other cases take none.
        if (c.field == StyleField::textSize || c.field == StyleField::endArrowhead)
            saveScreenshot(window, std::string("window-inspector-buttons-") +
                                       (c.field == StyleField::textSize ? "text" : "arrow"));
    }
}

TEST(StyleInspectorLayout, OptionMenusOpenOnTheScreenTowardsThePanel) {
    LaunchedApp launched({});
    DocumentView& window = launched.window();
    window.dependencies().session()->selectTool(ToolID::arrow);
    settle();
    for (const StyleField field :
         {StyleField::strokeWidth, StyleField::startArrowhead, StyleField::endArrowhead}) {
        SCOPED_TRACE(StyleFields::commandID(field).rawValue);
        StyleOptionMenu* row = layoutOptionMenu(window, field);
        ASSERT_NE(row, nullptr);
        const QRect menu = openMenuGeometry(*row->button());
        // A null rectangle means the menu was not seen open, and the comparisons below would then
        // say nothing about its place.
        ASSERT_FALSE(menu.isNull());
        // The area left free by task bars and docks, in the same global coordinates as the menu's
        // geometry.
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(menu))
            << menu.x() << "," << menu.y() << " " << menu.width() << "×" << menu.height();
        // Mapped to global coordinates to match the menu. The second bound below is for a menu too
        // wide to end at the button without leaving the screen on the left: with the screen
        // starting at 0, a menu 300 wide and a button ending at 250, the menu may end at 299.
        const QRect button(row->button()->mapToGlobal(QPoint(0, 0)), row->button()->size());
        // Towards the panel: it ends at the button's right edge, not past the window's.
        EXPECT_LE(menu.right(), std::max(button.right(), screen.left() + menu.width() - 1));
        EXPECT_LE(menu.right(), window.frameGeometry().right());
    }
}

TEST(StyleInspectorLayout, ASmallWindowKeepsThePanelAtItsMinimumWidthBesideTheCanvas) {
    LaunchedApp launched({VantiroTest::fixture("two-rectangles.excalidraw")});
    DocumentView& window = launched.window();
    // With both rectangles selected the panel has style rows to lay out rather than its empty
    // state.
    window.dependencies().session()->selectAll();
    settle();
    // As a window system may force it, below the size the window asks for.
    ASSERT_NE(window.windowHandle(), nullptr);
    // Goes to the native window, since QWidget::resize() would hold the size to the widget's
    // minimum and the case would not arise.
    window.windowHandle()->resize(480, 320);
    // The new size comes back to the widget as an event, so it is waited for rather than read at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.width() == 480 && window.height() == 320; }, 2000))
        << window.width() << "×" << window.height();
    settle();
    saveScreenshot(window, "window-small");

    StyleInspectorView* panel = window.inspector();
    ASSERT_TRUE(panel->isVisible());
    // The panel, canvas and handles are all mapped to the window's coordinates, because they can
    // have different parents and could not be compared otherwise.
    const QRect panelInWindow(panel->mapTo(&window, QPoint(0, 0)), panel->size());
    EXPECT_EQ(panel->width(), panel->minimumWidth());
    // QRect::right() is the last pixel inside, so in a window 480 wide the panel must end at 479.
    EXPECT_EQ(panelInWindow.right(), window.width() - 1) << "the panel whole, at the window's right edge";
    const QRect canvas(window.canvas()->mapTo(&window, QPoint(0, 0)), window.canvas()->size());
    EXPECT_GT(canvas.width(), 0);
    EXPECT_LT(canvas.right(), panelInWindow.left());
    // A handle lying over the canvas or the panel would take the mouse there, so each visible one
    // must fit between them.
    for (int index = 0; index < window.splitter()->count(); ++index) {
        QSplitterHandle* handle = window.splitter()->handle(index);
        if (handle == nullptr || !handle->isVisible())
            continue;
        const QRect grip(handle->mapTo(&window, QPoint(0, 0)), handle->size());
        EXPECT_FALSE(grip.intersects(canvas)) << "a splitter handle at " << grip.x();
        EXPECT_FALSE(grip.intersects(panelInWindow)) << "a splitter handle at " << grip.x();
    }
}

} // namespace
