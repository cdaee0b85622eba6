/*
 * Sends Qt key, mouse, wheel and tablet events to a shown canvas widget and checks what they did
 * to the editor: the store's elements and history, the session's tool and selection, the viewport,
 * and the cursor. Tests usually start from a ShownCanvas; two build the widget themselves, one
 * beside a text field and one through CanvasRepresentable. The undo label tells which edit was
 * committed and undoCount how many. Event positions are view pixels, which equal scene units while
 * the viewport has origin (0, 0) and zoom 1, so the tests can aim at elements by their scene
 * coordinates.
 */
#include "tests/DrawEditorWidgets/CanvasView/CanvasWindowTestSupport.hpp"

#include "DrawEditor/CanvasView/CanvasRepresentable.hpp"
#include "DrawEditor/CanvasView/EventCompressionGuard.hpp"
#include "DrawModel/Element/ElementCommon.hpp"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantiro {

using namespace CanvasWindowTest;

namespace {

using EditorTest::rectangle;

// With nothing to undo the result is empty, so a comparison with an expected label fails normally
// instead of reading an absent entry.
std::string undoLabel(const EditorStore& store) {
    const HistoryState state = store.historyState();
    return state.undo ? state.undo->label : std::string();
}

// The last element in document order, which is where the tests look for one just added; null for
// an empty document. The result points at an element of the snapshot and is not a copy, so callers
// read it before they send further events.
const Element* lastElement(const EditorStore& store) {
    const Element* last = nullptr;
    for (const Element& element : store.snapshot().elements)
        last = &element;
    return last;
}

// Finds an element by identity rather than position, so the tests can follow one element through
// several edits. Null if the store has no such element.
const Element* elementWithID(const EditorStore& store, const ElementID& id) {
    for (const Element& element : store.snapshot().elements)
        if (element.id() == id)
            return &element;
    return nullptr;
}

// Distinct colours in a grab: a blank canvas has one.
int distinctColours(const QImage& image, int limit = 16) {
    // Samples every third pixel in both directions. A linear search is enough because the list
    // never grows past the limit.
    std::vector<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb pixel = image.pixel(x, y);
            if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) {
                seen.push_back(pixel);
                // Stopping here makes the result the smaller of the real count and the limit. With
                // the default, 16 means "16 or more".
                if (static_cast<int>(seen.size()) >= limit)
                    return limit;
            }
        }
    return static_cast<int>(seen.size());
}

// The pixel delta is left empty, so the angle delta alone carries the distance; 120 is one notch
// of an ordinary wheel. sendEvent delivers before it returns, so callers can check the viewport
// straight away.
void sendWheel(QWidget& widget, QPointF at, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}

void sendTablet(QWidget& widget, QEvent::Type type, QPointF at, double pressure) {
    // Static because the events hold a pointer to their device, and so that the press, the moves
    // and the release of a stroke all come from the same pen.
    static const QPointingDevice pen(
        "test pen", 1, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    // The first value is the button that caused the event, the second the buttons held after it. A
    // move is caused by none while the left one stays down; a release is caused by the left one
    // and leaves none down.
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, &pen, at, widget.mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                       button, buttons);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(CanvasWindow, ShowsTheGridAndALoadedDocument) {
    ShownCanvas blank;
    EXPECT_EQ(blank.canvas->accessibleName(), "drawingCanvas");
    EXPECT_GT(distinctColours(blank.canvas->grab().toImage()), 1) << "the dot grid";
    blank.saveScreenshot("grid");

    const std::vector<Element> elements = realisticElements(8000);
    // The 800 × 600 view at zoom 0.1 spans 8,000 × 6,000 scene units, so an origin of (-4000,
    // -3000) puts scene point (0, 0) in the middle.
    ShownCanvas loaded(elements);
    // The generator scatters its elements over 60,000 scene units square: a tenth of the zoom shows a few
    // hundred of them.
    loaded.window.viewportState->setViewport(*Viewport::make(*Point::make(-4000, -3000), 0.1));
    loaded.settle();
    // 16 is also the limit at which counting stops, so this asks for at least 16 sampled colours.
    EXPECT_GE(distinctColours(loaded.canvas->grab().toImage()), 16);
    loaded.saveScreenshot("document");
}

TEST(CanvasWindow, RectangleToolThroughTheWidget) {
    ShownCanvas shown;
    QTest::keyClick(shown.canvas.get(), Qt::Key_R);
    ASSERT_EQ(shown.session().activeTool(), ToolID::rectangle);
    // A click stores nothing.
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(shown.store().historyState().undoCount, 0);
    // The tool is kept because the click drew nothing, and the next press relies on that.
    EXPECT_EQ(shown.session().activeTool(), ToolID::rectangle);
    // Escape during a drag cancels it.
    QTest::mousePress(shown.canvas.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(shown.canvas.get(), QPoint(200, 200));
    // The unfinished rectangle exists only as a preview; the history is untouched until the
    // release.
    EXPECT_TRUE(shown.store().gesturePreview().has_value());
    QTest::keyClick(shown.canvas.get(), Qt::Key_Escape);
    // The button is still down after Escape, so its release must arrive and must not commit the
    // cancelled rectangle.
    QTest::mouseRelease(shown.canvas.get(), Qt::LeftButton, {}, QPoint(200, 200));
    // The cancelled drag also has to leave the rectangle tool active, since the next drag draws
    // without choosing it again.
    EXPECT_EQ(shown.store().historyState().undoCount, 0);
    // A drag adds one rectangle, selected, and the tool returns to select.
    shown.drag(QPoint(200, 150), QPoint(420, 330));
    EXPECT_EQ(shown.store().historyState().undoCount, 1);
    EXPECT_EQ(undoLabel(shown.store()), "Add Rectangle");
    const Element* added = lastElement(shown.store());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(shown.session().selectedIDs(), EditorSelection::IDs{added->id()});
    EXPECT_EQ(shown.session().activeTool(), ToolID::select);
    shown.saveScreenshot("selection");
}

TEST(CanvasWindow, KeysNeedCanvasFocus) {
    CanvasViewTest::CanvasWindow window({rectangle("a", 100, 100, 100, 100)});
    // Declared after window, so it is destroyed first and takes its child widgets, the canvas
    // included, with it while the editor objects still exist.
    QWidget container;
    auto* layout = new QVBoxLayout(&container);
    auto* field = new QLineEdit;
    auto* canvas = new EditorCanvasView(window.collaborators());
    layout->addWidget(field);
    layout->addWidget(canvas, 1);
    container.resize(800, 600);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    container.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    // The same key that picks the rectangle tool on the canvas must end up as text here and leave
    // the tool alone.
    QTest::keyClick(field, Qt::Key_R);
    EXPECT_EQ(window.session->activeTool(), ToolID::select);
    EXPECT_EQ(field->text(), "r");

    canvas->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->hasFocus(); }, 2000));
    // Giving the widget Qt's focus must also be reflected in the session's own focus state.
    EXPECT_EQ(window.session->focus(), EditorFocus::canvas);
    window.session->select(EditorTest::ids({"a"}));
    QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(canvas, Qt::Key_Right);
    // The rectangle starts at x = 100: Shift+Left takes it 10 to the left and Right brings it back
    // by 1, giving 91.
    EXPECT_EQ(lastElement(*window.store)->common().geometry.frame.origin().x.value(), 91);
    QTest::keyClick(canvas, Qt::Key_Backspace);
    EXPECT_EQ(undoLabel(*window.store), "Delete");
    // The selected element has just been deleted, so Return finds nothing selected; the H after it
    // must still reach the canvas.
    QTest::keyClick(canvas, Qt::Key_Return);
    QTest::keyClick(canvas, Qt::Key_H);
    EXPECT_EQ(window.session->activeTool(), ToolID::hand);
    canvas->tearDownInteractions();
}

TEST(CanvasWindow, SpaceAndHandToolPanWithHandCursorsAndTheWheelScrollsAndZooms) {
    ShownCanvas shown({rectangle("a", 300, 200, 200, 150)});
    QTest::mouseMove(shown.canvas.get(), QPoint(400, 300));
    // On a real X server the pointer arrives through the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.controller().lastPointerViewPoint().has_value(); }, 2000));
    QTest::keyPress(shown.canvas.get(), Qt::Key_Space);
    // Holding Space pans only for as long as it is down: the cursor opens, closes while the button
    // is pressed, and returns to the arrow after the key is released.
    EXPECT_EQ(shown.cursorShape(), Qt::OpenHandCursor);
    QTest::mousePress(shown.canvas.get(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(shown.cursorShape(), Qt::ClosedHandCursor);
    QTest::mouseMove(shown.canvas.get(), QPoint(300, 250));
    shown.saveScreenshot("pan");
    QTest::mouseRelease(shown.canvas.get(), Qt::LeftButton, {}, QPoint(300, 250));
    QTest::keyRelease(shown.canvas.get(), Qt::Key_Space);
    // The content follows the pointer, so the origin moves the opposite way: a drag by (-100, -50)
    // takes it from (0, 0) to (100, 50).
    EXPECT_EQ(shown.window.viewportState->viewport().originInScene(), EditorTest::point(100, 50));
    EXPECT_EQ(shown.session().activeTool(), ToolID::select);
    EXPECT_EQ(shown.cursorShape(), Qt::ArrowCursor);

    QTest::keyClick(shown.canvas.get(), Qt::Key_H);
    EXPECT_EQ(shown.cursorShape(), Qt::OpenHandCursor);
    // The opposite drag, this time with the hand tool, brings the origin back to (0, 0), which the
    // wheel checks below start from.
    shown.drag(QPoint(300, 250), QPoint(400, 300));
    EXPECT_EQ(shown.window.viewportState->viewport().originInScene(), EditorTest::point(0, 0));

    sendWheel(*shown.canvas, QPointF(400, 300), QPoint(0, -120));
    EXPECT_EQ(shown.window.viewportState->viewport().originInScene(), EditorTest::point(0, 60));
    // Twenty notches at once would multiply the zoom by about 400 at a factor of exp(0.3) each, so
    // the result is held at the maximum of 30.
    sendWheel(*shown.canvas, QPointF(400, 300), QPoint(0, 120 * 20), Qt::ControlModifier);
    EXPECT_EQ(shown.window.viewportState->viewport().zoom().value(), 30.0);
    // Before zooming, the origin was (0, 60) at zoom 1, so the pointer at (400, 300) was over
    // scene point (400, 360). It must still be there, even though the zoom was cut off at its
    // maximum.
    const std::optional<Point> anchor =
        shown.controller().canvasTransform().viewToScene(EditorTest::point(400, 300));
    ASSERT_TRUE(anchor.has_value());
    EXPECT_NEAR(anchor->x.value(), 400, 1e-6);
    EXPECT_NEAR(anchor->y.value(), 360, 1e-6);
}

TEST(CanvasWindow, ShiftedNumberKeysSelectTheirToolsByTheKeyPressed) {
    // What a real keyboard sends: the typed character, and the key's code (the 1 key is 10).
    struct Case {
        const char* label;
        int key;
        const char* text;
        quint32 scanCode;
        Qt::KeyboardModifiers modifiers;
        ToolID expected;
    };
    // Both layouts send scan code 11 for the shifted 2 key but different characters, so the
    // rectangle tool can only come from the key's position. In the last two cases the expected
    // diamond means that nothing changed.
    const Case cases[] = {
        {"1", Qt::Key_1, "1", 10, Qt::NoModifier, ToolID::select},
        {"Shift+1 on a US layout", Qt::Key_Exclam, "!", 10, Qt::ShiftModifier, ToolID::select},
        {"Shift+2 on a US layout", Qt::Key_At, "@", 11, Qt::ShiftModifier, ToolID::rectangle},
        {"Shift+2 on a German layout", Qt::Key_QuoteDbl, "\"", 11, Qt::ShiftModifier, ToolID::rectangle},
        {"Shift+R", Qt::Key_R, "R", 27, Qt::ShiftModifier, ToolID::rectangle},
        {"Shift+0, no tool's key", Qt::Key_ParenRight, ")", 19, Qt::ShiftModifier, ToolID::diamond},
        {"Ctrl+Shift+1, a command chord", Qt::Key_Exclam, "!", 10, Qt::ControlModifier | Qt::ShiftModifier,
         ToolID::diamond},
    };
    ShownCanvas shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a tool that no successful case expects, so a key that is ignored
        // cannot pass as one that worked.
        shown.session().selectTool(ToolID::diamond);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // The event is built by hand because this constructor accepts the native scan code
            // that the number keys depend on.
            QKeyEvent event(type, c.key, c.modifiers, c.scanCode, 0, 0, QString::fromUtf8(c.text));
            QCoreApplication::sendEvent(shown.canvas.get(), &event);
        }
        EXPECT_EQ(shown.session().activeTool(), c.expected);
    }
}

TEST(CanvasWindow, TheWheelScrollsAsOnTheDesktopAndZoomsAsBeforeWithCtrl) {
    struct Case {
        const char* label;
        QPoint angleDelta;
        QPoint pixelDelta;
        Qt::KeyboardModifiers modifiers;
        Point origin;
        double zoom;
    };
    // The zoom factor of one notch, about 1.35. With the pointer at (400, 300), keeping the scene
    // point beneath it in place moves the origin to roughly (103.7, 77.8).
    const double notchZoom = std::exp(0.3);
    // Without Ctrl, one notch of 120 scrolls by 60 scene units at zoom 1, and Shift turns a
    // vertical notch into a horizontal scroll.
    const Case cases[] = {
        {"a notch towards the user", {0, -120}, {}, Qt::NoModifier, EditorTest::point(0, 60), 1},
        {"a notch away", {0, 120}, {}, Qt::NoModifier, EditorTest::point(0, -60), 1},
        {"a sideways notch", {-120, 0}, {}, Qt::NoModifier, EditorTest::point(60, 0), 1},
        {"Shift and a notch", {0, -120}, {}, Qt::ShiftModifier, EditorTest::point(60, 0), 1},
        {"a touchpad's distance", {0, -50}, {0, -25}, Qt::NoModifier, EditorTest::point(0, 25), 1},
        // The scene point under the pointer (400, 300) stays.
        {"Ctrl and a notch",
         {0, 120},
         {},
         Qt::ControlModifier,
         EditorTest::point(400 - 400 / notchZoom, 300 - 300 / notchZoom),
         notchZoom},
    };
    ShownCanvas shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from the same viewport; otherwise the scrolls would add up and the
        // expected origins would not hold.
        shown.window.viewportState->setViewport(*Viewport::make(EditorTest::point(0, 0), 1));
        // Built here rather than with sendWheel, which has no way to pass a pixel delta.
        QWheelEvent event(QPointF(400, 300), shown.canvas->mapToGlobal(QPointF(400, 300)), c.pixelDelta,
                          c.angleDelta, Qt::NoButton, c.modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(shown.canvas.get(), &event);
        const Viewport viewport = shown.window.viewportState->viewport();
        EXPECT_NEAR(viewport.originInScene().x.value(), c.origin.x.value(), 1e-9);
        EXPECT_NEAR(viewport.originInScene().y.value(), c.origin.y.value(), 1e-9);
        EXPECT_NEAR(viewport.zoom().value(), c.zoom, 1e-9);
    }
}

TEST(CanvasWindow, PencilStrokesFromTheMouseAndAPen) {
    for (const bool withPen : {false, true}) {
        SCOPED_TRACE(withPen ? "pen" : "mouse");
        ShownCanvas shown({}, ToolID::pencil);
        // Pointer compression is read through a static function, so it is not tied to this canvas.
        // It is noted before the stroke and must have the same value once the stroke is finished.
        const bool compressionBefore = EventCompressionGuard::isPointerCompressionEnabled();
        if (withPen) {
            // Pressures of 1.7 here and 2.0 on the even steps lie outside the valid range on
            // purpose; the stored samples are checked to lie between 0 and 1.
            sendTablet(*shown.canvas, QEvent::TabletPress, QPointF(100, 100), 1.7);
            for (int step = 1; step <= 10; ++step)
                sendTablet(*shown.canvas, QEvent::TabletMove, QPointF(100 + step * 15, 100 + step * 8),
                           step % 2 ? 0.4 : 2.0);
            sendTablet(*shown.canvas, QEvent::TabletRelease, QPointF(250, 180), 0.3);
        } else {
            // Ten steps from (100, 100) to (250, 180) follow the pen's path, so the two runs
            // differ only in the input device.
            shown.drag(QPoint(100, 100), QPoint(250, 180), {}, 10);
        }
        EXPECT_EQ(undoLabel(shown.store()), "Add Stroke");
        EXPECT_EQ(shown.store().historyState().undoCount, 1);
        EXPECT_EQ(EventCompressionGuard::isPointerCompressionEnabled(), compressionBefore);
        const Element* stroke = lastElement(shown.store());
        ASSERT_NE(stroke, nullptr);
        const FreeDrawElement* ink = stroke->kind().asFreeDraw();
        ASSERT_NE(ink, nullptr);
        // A mouse reports no pressure, so its stroke is marked for simulated pressure and its
        // samples carry none. For the pen both are reversed.
        EXPECT_EQ(ink->simulatePressure(), !withPen);
        for (const InkSample& sample : ink->path().allSamples()) {
            EXPECT_EQ(sample.pressure().has_value(), withPen);
            if (sample.pressure()) {
                EXPECT_GE(sample.pressure()->value(), 0.0);
                EXPECT_LE(sample.pressure()->value(), 1.0);
            }
        }
    }
}

TEST(CanvasWindow, ArrowsDrawnFromShapeToShapeBind) {
    ShownCanvas shown({rectangle("a", 100, 100, 100, 100), rectangle("b", 400, 100, 100, 100)},
                      ToolID::arrow);
    // Runs from the centre of "a" to the centre of "b", in twelve moves of 25 pixels.
    shown.drag(QPoint(150, 150), QPoint(450, 150), {}, 12);
    ASSERT_EQ(undoLabel(shown.store()), "Add Arrow");
    const LinearElement* arrow = lastElement(shown.store())->kind().asLinear();
    ASSERT_NE(arrow, nullptr);
    // Both bindings must exist before their element IDs are read below, hence the fatal assertion.
    ASSERT_TRUE(arrow->startBinding() && arrow->endBinding());
    EXPECT_EQ(arrow->startBinding()->elementID, EditorTest::id("a"));
    EXPECT_EQ(arrow->endBinding()->elementID, EditorTest::id("b"));
}

TEST(CanvasWindow, SelectToolThroughTheWidget) {
    ShownCanvas shown({rectangle("a", 100, 100, 100, 100), rectangle("b", 300, 100, 100, 100)});
    // (100, 150) and (300, 150) lie on the left outlines of the two rectangles, and (600, 500) is
    // on empty canvas.
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_EQ(shown.session().selectedIDs(), EditorTest::ids({"a"}));
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(300, 150));
    EXPECT_EQ(shown.session().selectedIDs(), EditorTest::ids({"a", "b"}));
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, QPoint(600, 500));
    EXPECT_TRUE(shown.session().selectedIDs().empty());

    // The marquee runs from (50, 50) to (450, 250) and so encloses both rectangles completely. It
    // exists only until the button is released.
    QTest::mousePress(shown.canvas.get(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(shown.canvas.get(), QPoint(200, 120));
    QTest::mouseMove(shown.canvas.get(), QPoint(450, 250));
    EXPECT_TRUE(shown.controller().projection().marquee().has_value());
    shown.saveScreenshot("marquee");
    QTest::mouseRelease(shown.canvas.get(), Qt::LeftButton, {}, QPoint(450, 250));
    EXPECT_EQ(shown.session().selectedIDs(), EditorTest::ids({"a", "b"}));

    // Move, then option-drag a copy, resize by a side and turn by the rotation handle.
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, QPoint(600, 500));
    // Moves "a" by (20, 50), which puts the middle of its left outline at (120, 200), where the
    // next drag starts.
    shown.drag(QPoint(100, 150), QPoint(120, 200));
    EXPECT_EQ(undoLabel(shown.store()), "Move");
    // A selected outline is a side handle: the copy is dragged from the unselected element.
    QTest::mouseClick(shown.canvas.get(), Qt::LeftButton, {}, QPoint(600, 500));
    shown.drag(QPoint(120, 200), QPoint(150, 350), Qt::AltModifier);
    EXPECT_EQ(undoLabel(shown.store()), "Duplicate");
    EXPECT_EQ(shown.store().snapshot().elements.size(), 3u);
    ASSERT_EQ(shown.session().selectedIDs().size(), 1u);
    // Duplicating leaves only the copy selected, so its ID can be taken from the selection. The
    // steps below use it to find the copy again after each edit.
    const ElementID copyID = *shown.session().selectedIDs().begin();
    ASSERT_NE(elementWithID(shown.store(), copyID), nullptr);
    // The frame is copied out of the store, and the handle position is worked out from it instead
    // of being fixed in advance. A frame at (150, 300) of 100 × 100 would give (250, 350).
    const Rect copy = elementWithID(shown.store(), copyID)->common().geometry.frame;
    const QPoint rightSide(static_cast<int>(copy.maxX().value()),
                           static_cast<int>(copy.origin().y.value() + copy.size().height().value() / 2));
    QTest::mouseMove(shown.canvas.get(), rightSide);
    EXPECT_EQ(shown.cursorShape(), Qt::SizeHorCursor);
    shown.drag(rightSide, rightSide + QPoint(60, 0));
    EXPECT_EQ(undoLabel(shown.store()), "Resize");
    // Read again, because the resize has changed the width and with it the horizontal centre that
    // the rotation handle sits above.
    const Rect resized = elementWithID(shown.store(), copyID)->common().geometry.frame;
    // The handle is aimed at 24 pixels above the middle of the top side.
    const QPoint rotationHandle(
        static_cast<int>(resized.origin().x.value() + resized.size().width().value() / 2),
        static_cast<int>(resized.origin().y.value() - 24));
    QTest::mouseMove(shown.canvas.get(), rotationHandle);
    // Qt reports this shape for a cursor made from a custom image, so the check tells it from the
    // standard shapes but not which image it shows.
    EXPECT_EQ(shown.cursorShape(), Qt::BitmapCursor);
    QTest::mousePress(shown.canvas.get(), Qt::LeftButton, {}, rotationHandle);
    QTest::mouseMove(shown.canvas.get(), rotationHandle + QPoint(80, 40));
    QTest::mouseMove(shown.canvas.get(), rotationHandle + QPoint(200, 150));
    EXPECT_EQ(shown.cursorShape(), Qt::BitmapCursor) << "kept while the handle is dragged";
    QTest::mouseRelease(shown.canvas.get(), Qt::LeftButton, {}, rotationHandle + QPoint(200, 150));
    EXPECT_EQ(undoLabel(shown.store()), "Rotate");
    // The side handle of the turned box shows the cursor of the direction it now faces.
    const double angle = elementWithID(shown.store(), copyID)->common().geometry.angle.radians().value();
    // For a box 100 high, the pointer ends 200 to the right of the centre and 76 below it, about
    // 111 degrees from straight up. That leaves plenty of room above 0.5 radians.
    EXPECT_GT(std::abs(angle), 0.5);
    shown.saveScreenshot("rotated-selection");
}

TEST(CanvasWindow, ResizeCursorsFollowTheElementRotation) {
    struct Case {
        const char* label;
        double angle;
        QPoint at;
        Qt::CursorShape shape;
    };
    // The rectangle's centre is (200, 150) and its right side lies 100 to the right of it. A
    // quarter turn carries that side's middle from (300, 150) to (200, 250), where it faces down
    // and needs the vertical cursor.
    const Case cases[] = {
        {"right side", 0, QPoint(300, 150), Qt::SizeHorCursor},
        {"right side turned a quarter", M_PI / 2, QPoint(200, 250), Qt::SizeVerCursor},
        {"bottom right corner", 0, QPoint(300, 200), Qt::SizeFDiagCursor},
        {"top right corner", 0, QPoint(300, 100), Qt::SizeBDiagCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ShownCanvas shown({rectangle("a", 100, 100, 200, 100, EditorTest::turned(c.angle))});
        // Selected through the session, so the pointer move below is the only mouse input before
        // the cursor is read.
        shown.session().select(EditorTest::ids({"a"}));
        QTest::mouseMove(shown.canvas.get(), c.at);
        EXPECT_EQ(shown.cursorShape(), c.shape);
    }
}

TEST(CanvasWindow, OnlyChangedLayersAreRedrawn) {
    ShownCanvas shown({rectangle("a", 100, 100, 100, 100)});
    // Draw counts only ever grow in these checks, so each step is judged by its difference from
    // the previous reading.
    auto counts = [&] {
        return std::array{shown.canvas->layerDrawCount(0), shown.canvas->layerDrawCount(1),
                          shown.canvas->layerDrawCount(2)};
    };
    const auto first = counts();
    EXPECT_GE(first[0], 1);
    shown.session().select(EditorTest::ids({"a"}));
    // Selecting only leads to a later repaint, so the test waits for layer 2 to be drawn before it
    // takes the counts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts()[2] > first[2]; }, 2000));
    const auto afterSelection = counts();
    // A change of selection must redraw layer 2 exactly once and leave the other two as they were.
    EXPECT_EQ(afterSelection[0], first[0]);
    EXPECT_EQ(afterSelection[1], first[1]);
    EXPECT_EQ(afterSelection[2], first[2] + 1);

    shown.drag(QPoint(100, 150), QPoint(160, 180));
    shown.settle();
    const auto afterMove = counts();
    // Only an increase is required here, since the number of frames painted during a drag depends
    // on timing.
    EXPECT_GT(afterMove[1], afterSelection[1]) << "the preview";
    EXPECT_GT(afterMove[0], afterSelection[0]) << "the committed move";

    sendWheel(*shown.canvas, QPointF(400, 300), QPoint(0, -120));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts()[0] > afterMove[0]; }, 2000));
    const auto afterScroll = counts();
    // Scrolling changes the viewport that all three layers are drawn through, so each is redrawn,
    // and exactly once.
    for (std::size_t layer = 0; layer < 3; ++layer)
        EXPECT_EQ(afterScroll[layer], afterMove[layer] + 1) << layer;
}

TEST(CanvasWindow, LifecycleAndTheHostWrapper) {
    struct RecordingObserver final : EditorCanvasLifecycleObserver {
        std::vector<std::string> calls;
        void canvasDidAttach(EditorCanvasView& canvas) override {
            // The odd label makes the final comparison fail if the canvas is attached before its
            // object name is set.
            calls.push_back(canvas.objectName() == "drawingCanvas" ? "attach" : "attach?");
        }
        void canvasWillDetach(EditorCanvasView& canvas) override {
            // With an observer present, tearing the canvas down is left to the observer, so this
            // one does it as part of the detach call.
            calls.push_back("detach");
            canvas.tearDownAfterClose();
        }
    };
    CanvasViewTest::CanvasWindow window({}, ToolID::rectangle);
    auto observer = std::make_shared<RecordingObserver>();
    const CanvasRepresentable wrapper{window.store,
                                      window.viewportState,
                                      window.session,
                                      window.registry,
                                      window.defaults,
                                      observer,
                                      {},
                                      {}};
    const CanvasRepresentable::Coordinator coordinator = wrapper.makeCoordinator();
    std::unique_ptr<EditorCanvasView> canvas = wrapper.makeCanvas(coordinator);
    canvas->resize(800, 600);
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    // deactivate() reports what it had to do: idle with no gesture under way, and cancelled in the
    // middle of the drag below.
    EXPECT_EQ(canvas->deactivate(), EditorCanvasDeactivationOutcome::idle());
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(canvas.get(), QPoint(200, 200));
    EXPECT_EQ(canvas->deactivate(), EditorCanvasDeactivationOutcome::cancelled());
    EXPECT_FALSE(window.store->gesturePreview().has_value());
    // The button was still down when the gesture was cancelled; its release must not bring the
    // rectangle back.
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(window.store->historyState().undoCount, 0);
    // Nothing is pending any more, so closing may go ahead, and only then is the canvas
    // dismantled.
    EXPECT_EQ(canvas->prepareForClose(), EditorCanvasClosePreparation::ready());
    CanvasRepresentable::dismantleCanvas(*canvas, coordinator);
    // Comparing the whole list also shows that neither call was made twice.
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"attach", "detach"}));

    // Without an observer the wrapper settles the canvas itself.
    const CanvasRepresentable bare{window.store,
                                   window.viewportState,
                                   window.session,
                                   window.registry,
                                   window.defaults,
                                   nullptr,
                                   {},
                                   {}};
    std::unique_ptr<EditorCanvasView> second = bare.makeCanvas(bare.makeCoordinator());
    second->resize(400, 300);
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    // The shared session still has the rectangle tool, because the cancelled drag added nothing,
    // so this drag starts a preview on the second canvas.
    QTest::mousePress(second.get(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(second.get(), QPoint(150, 150));
    // The preview has to exist first; otherwise its absence after dismantling would prove nothing.
    ASSERT_TRUE(window.store->gesturePreview().has_value());
    // Dismantled in the middle of a drag: the wrapper itself must drop the preview and take the
    // session's focus away from the canvas.
    CanvasRepresentable::dismantleCanvas(*second, bare.makeCoordinator());
    EXPECT_FALSE(window.store->gesturePreview().has_value());
    EXPECT_EQ(window.session->focus(), EditorFocus::inactive);
}

} // namespace

} // namespace vantiro
