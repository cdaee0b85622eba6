// A canvas widget shown in its own top-level window over a small window's editor objects, with the
// keyboard focus, driven by QTest events; screenshots of the window go to the build tree.
#pragma once

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "tests/DrawEditor/CanvasView/CanvasViewTestSupport.hpp"

#include <QPoint>

#include <memory>
#include <string>

namespace vantiro {

namespace CanvasWindowTest {

struct ShownCanvas {
    CanvasViewTest::CanvasWindow window;
    std::unique_ptr<EditorCanvasView> canvas;

    // 800 × 600, shown, exposed, active and focused, its first frame painted.
    explicit ShownCanvas(const std::vector<Element>& elements = {}, ToolID tool = ToolID::select);
    ~ShownCanvas();

    EditorSession& session() { return *window.session; }
    EditorStore& store() { return *window.store; }
    EditorCanvasController& controller() { return canvas->controller(); }
    // Paints what is pending.
    void settle();
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}, int steps = 4);
    Qt::CursorShape cursorShape() const { return canvas->cursor().shape(); }
    // Saved as <name><suffix>.png in the build tree's screenshot folder; the path.
    std::string saveScreenshot(const std::string& name);
};

// Elements of the realistic synthetic document.
std::vector<Element> realisticElements(int count);

} // namespace CanvasWindowTest

} // namespace vantiro
