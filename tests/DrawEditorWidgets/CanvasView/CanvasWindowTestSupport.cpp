/*
 * Opens an EditorCanvasView in its own top-level window and drives it with QTest events on behalf
 * of the canvas tests. Construction returns only once the widget is exposed and has the keyboard
 * focus, so later key events reach it. Mouse drags are replayed as a press, evenly spaced moves
 * and a release. settle() lets scheduled repaints happen, and saveScreenshot() relies on it before
 * it grabs the widget.
 */
#include "tests/DrawEditorWidgets/CanvasView/CanvasWindowTestSupport.hpp"

#include "DrawModel/Values/FixedProviders.hpp"
#include "DrawPersistence/Document/ExcalidrawCodec.hpp"
#include "Platform/Concurrency/Executor.hpp"
#include "tests/Common/RealisticDocument.hpp"
#include "tests/Common/SyntheticDocument.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace vantiro {

namespace CanvasWindowTest {

namespace {

// The test program owns its threads; every canvas paints its bands on them, as the application's do.
Executor& canvasThreads() {
    // Built on first use and shared by every ShownCanvas in the process, so it outlives each
    // canvas that holds its address.
    static Executor executor(4);
    return executor;
}

} // namespace

ShownCanvas::ShownCanvas(const std::vector<Element>& elements, ToolID tool)
    : window(elements, tool),
      canvas(std::make_unique<EditorCanvasView>(window.collaborators(), &canvasThreads())) {
    canvas->resize(800, 600);
    canvas->show();
    // A fatal gtest assertion cannot be used in a constructor, so a failed wait throws instead.
    if (!QTest::qWaitForWindowExposed(canvas.get()))
        throw std::runtime_error("the canvas window was not exposed");
    canvas->activateWindow();
    canvas->setFocus(Qt::OtherFocusReason);
    if (!QTest::qWaitFor([&] { return canvas->hasFocus(); }, 2000))
        throw std::runtime_error("the canvas did not get the keyboard focus");
    settle();
}

ShownCanvas::~ShownCanvas() {
    // Interactions end while the editor objects in window are still alive, and the canvas is
    // deleted before them.
    canvas->tearDownInteractions();
    canvas.reset();
}

void ShownCanvas::settle() {
    // update() only schedules a paint; the event loop has to turn for it to happen.
    canvas->update();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void ShownCanvas::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, int steps) {
    QTest::mousePress(canvas.get(), Qt::LeftButton, modifiers, from);
    // Multiplying before dividing keeps the fraction: 4 steps from (200, 150) to (420, 330)
    // advance by (55, 45) each. The last move lands exactly on the release point.
    for (int step = 1; step <= steps; ++step)
        QTest::mouseEvent(QTest::MouseMove, canvas.get(), Qt::NoButton, modifiers,
                          from + (to - from) * step / steps);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, modifiers, to);
}

std::string ShownCanvas::saveScreenshot(const std::string& name) {
    settle();
    const char* suffix = std::getenv("VANTIRO_SCREENSHOT_SUFFIX");
    QDir().mkpath(VANTIRO_SCREENSHOT_DIRECTORY);
    const std::string path =
        std::string(VANTIRO_SCREENSHOT_DIRECTORY) + "/" + name + (suffix ? suffix : "") + ".png";
    // A failed save marks the test as failed but does not stop it, and the path is still returned.
    EXPECT_TRUE(canvas->grab().save(QString::fromStdString(path))) << path;
    return path;
}

std::vector<Element> realisticElements(int count) {
    SyntheticDocument::Options options = SyntheticDocument::Options::of(SyntheticDocument::Style::realistic);
    options.elementCount = count;
    const ExcalidrawCodec codec;
    auto loaded = codec.decode(SyntheticDocument::text(options), FixedProviders::deterministic());
    if (!loaded)
        throw std::runtime_error("the realistic document did not load");
    std::vector<Element> elements;
    for (const Element& element : loaded->scene.snapshot().elements)
        elements.push_back(element);
    return elements;
}

} // namespace CanvasWindowTest

} // namespace vantiro
