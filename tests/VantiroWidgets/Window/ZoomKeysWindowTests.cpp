// The zoom keys through the document window's menu shortcuts, as a key press on the canvas reaches them.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

TEST(ZoomKeysWindow, CtrlEqualsZoomsInAsCtrlPlusDoes) {
    struct Case {
        const char* label;
        Qt::Key key;
        double zoom;
    };
    // Plus and equals must give the same zoom, because on many keyboards the plus sign is the
    // shifted equals key. Each value is one step from a zoom of 1.
    const Case cases[] = {
        {"Ctrl++", Qt::Key_Plus, 1.1},
        {"Ctrl+=", Qt::Key_Equal, 1.1},
        {"Ctrl+-", Qt::Key_Minus, 0.9},
    };
    LaunchedApp launched({});
    DocumentView& window = launched.window();
    // Menu shortcuts act only in the active window and the key is sent to the canvas, so both
    // activation and focus are waited for.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.canvas()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.canvas()->hasFocus(); }, 2000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts again from a zoom of 1; otherwise the second would start from 1.1.
        window.dependencies().viewportState()->setViewport(*Viewport::make(*Point::make(0, 0), 1));
        settle();
        QTest::keyClick(window.canvas(), c.key, Qt::ControlModifier);
        settle();
        EXPECT_NEAR(window.dependencies().viewportState()->viewport().zoom().value(), c.zoom, 1e-9);
    }
}

} // namespace
