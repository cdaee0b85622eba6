// The opacity row in the document window while its slider is dragged and while the panel scrolls: the
// value text follows the drag before the release, and the wheel scrolls the panel without moving a knob.
#include "tests/VantiroWidgets/WindowTestSupport.hpp"

#include "Vantiro/StyleInspector/StyleInspectorView.hpp"
#include "Vantiro/StyleInspector/StyleOpacitySlider.hpp"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <functional>

using namespace vantiro;
using namespace vantiro::WindowTest;

namespace {

// Each test runs in a window launched over the two-rectangle fixture, finds the opacity row in its
// inspector and drives the slider with synthetic events. settle() runs after each change, before
// the row, the slider or the scroll bar is read. The undo count taken before the input is compared
// with the one after it, which tells a recorded edit from a mere change on screen. The lookup
// gives null when the row is absent or of another type, so both tests assert it before use.
StyleOpacitySlider* opacityRow(DocumentView& window) {
    return qobject_cast<StyleOpacitySlider*>(window.inspector()->row(StyleField::opacity));
}

TEST(OpacityDragWindow, TheValueTextFollowsTheDragBeforeTheRelease) {
    struct Case {
        const char* label;
        std::function<void(DocumentView&)> prepare;
    };
    const Case cases[] = {
        {"a selected rectangle",
         [](DocumentView& window) {
             window.dependencies().session()->select({*ElementID::fromRawValue("r1")});
         }},
        {"the rectangle tool's defaults",
         [](DocumentView& window) { window.dependencies().session()->selectTool(ToolID::rectangle); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new window for each case keeps the selection, tool and undo history of one from
        // reaching the next.
        LaunchedApp launched({VantiroTest::fixture("two-rectangles.excalidraw")});
        DocumentView& window = launched.window();
        c.prepare(window);
        settle();
        StyleOpacitySlider* row = opacityRow(window);
        ASSERT_NE(row, nullptr);
        StyleOpacityTrackingSlider* slider = row->slider();
        ASSERT_NE(slider, nullptr);
        const QPoint middle(slider->width() / 2, slider->height() / 2);
        const auto undoCount = window.dependencies().store()->historyState().undoCount;

        // The button stays down through the loop and setValue stands in for the pointer's moves,
        // so exact percentages can be expected without working out pixel positions.
        QTest::mousePress(slider, Qt::LeftButton, {}, middle);
        for (const int value : {25, 40}) {
            slider->setValue(value);
            settle();
            EXPECT_EQ(row->valueLabelText().toStdString(), std::to_string(value) + "%");
            EXPECT_EQ(slider->value(), value) << "the knob stays where the drag has it";
        }
        // The label's first letter tells the cases apart here and in the undo check below, so
        // rewording a label can change what is expected.
        if (c.label[0] == 'a')
            saveScreenshot(window, "window-inspector-opacity-value-during-drag");
        // The release is at the middle again, while the value is 40: letting go must keep the last
        // dragged value.
        QTest::mouseRelease(slider, Qt::LeftButton, {}, middle);
        settle();
        EXPECT_EQ(row->valueLabelText().toStdString(), "40%");
        // Two values in one drag make a single undo step for the rectangle, so 3 becomes 4;
        // changing the tool's defaults adds none.
        EXPECT_EQ(window.dependencies().store()->historyState().undoCount,
                  undoCount + (c.label[0] == 'a' ? 1 : 0));
    }
}

TEST(OpacityDragWindow, TheWheelOverTheSliderScrollsThePanelAndMovesNoKnob) {
    LaunchedApp launched({VantiroTest::fixture("two-rectangles.excalidraw")});
    DocumentView& window = launched.window();
    window.dependencies().session()->selectAll();
    settle();
    // Low enough for the panel to scroll.
    ASSERT_NE(window.windowHandle(), nullptr);
    window.windowHandle()->resize(window.width(), 320);
    // A native resize may arrive later, so the height is awaited before the scroll range is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.height() == 320; }, 2000));
    settle();
    QScrollBar* scrolling = window.inspector()->verticalScrollBar();
    ASSERT_GT(scrolling->maximum(), 0) << "the panel scrolls";
    StyleOpacitySlider* row = opacityRow(window);
    ASSERT_NE(row, nullptr);
    StyleOpacityTrackingSlider* slider = row->slider();
    window.inspector()->ensureWidgetVisible(slider);
    settle();
    // Read after ensureWidgetVisible, which may itself scroll the panel.
    const int scrolled = scrolling->value();
    const int knob = slider->value();
    const auto undoCount = window.dependencies().store()->historyState().undoCount;

    // As the window system delivers it: to the window, which hands it to the widget under the pointer and
    // on to its parents while they ignore it.
    const QPointF at = QPointF(slider->mapTo(&window, QPoint(slider->width() / 2, slider->height() / 2)));
    // The deltas are -120, 120 and -120, a net notch down, so the panel ends away from its start
    // provided it was not already at the bottom.
    for (const int notches : {-1, 1, -1}) {
        QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // notify is called directly because sendEvent would clear the spontaneous mark just set.
        QCoreApplication::instance()->notify(window.windowHandle(), &wheel);
    }
    settle();
    EXPECT_EQ(slider->value(), knob);
    EXPECT_NE(scrolling->value(), scrolled) << "the panel scrolled";
    EXPECT_EQ(window.dependencies().store()->historyState().undoCount, undoCount);
}

} // namespace
