/*
 * Builds the editor objects behind a canvas controller and feeds it synthetic pointer and key
 * events. The window part creates the shared store, viewport, session, registry and defaults; the
 * fixture passes them to the controller with a recording host and then lays it out. Press, drag
 * and release go through one event builder, so tests control position, modifiers and click count
 * while timing stays constant.
 */
#include "tests/DrawEditor/CanvasView/CanvasViewTestSupport.hpp"

#include "DrawEditor/Gestures/GridLattice.hpp"

namespace vantiro {

namespace CanvasViewTest {

using namespace EditorTest;

namespace {

// Supplies the registry with the scene interval of the grid. A zoom that can't become a scalar
// ends in no interval at once; a missing or rejected grid size is passed on as empty, and the
// lattice decides.
GridIntervalSource canvasLatticeInterval() {
    return [](std::optional<double> gridSize, double zoom) -> std::optional<double> {
        const std::optional<Scalar> size = gridSize ? Scalar::make(*gridSize) : std::nullopt;
        const std::optional<Scalar> scale = Scalar::make(zoom);
        if (!scale)
            return std::nullopt;
        const std::optional<GridLattice> lattice = GridLattice::make(size, *scale);
        return lattice ? std::optional(lattice->sceneInterval().value()) : std::nullopt;
    };
}

} // namespace

// The session is built from the store, which works because `store` is declared, and so
// initialised, before it.
CanvasWindow::CanvasWindow(const std::vector<Element>& elements, ToolID tool)
    : store(storeOf(elements)), viewportState(std::make_shared<CanvasViewportState>(viewport(0, 0, 1))),
      session(std::make_shared<EditorSession>(store, tool, false, false)),
      registry(std::make_shared<EditorCommandRegistry>(canvasLatticeInterval())),
      defaults(std::make_shared<DrawingDefaultsStore>()) {
    // Runs the publication immediately instead of deferring it, so no event loop has to turn
    // before a test reads the result.
    viewportState->setScheduleMetricsPublication([](std::function<void()> action) { action(); });
    session->setFocus(EditorFocus::canvas);
}

// The controller receives the host and the executor's address. Both are declared before it and are
// therefore destroyed after it.
CanvasFixture::CanvasFixture(const std::vector<Element>& elements, ToolID tool)
    : window(elements, tool), controller(window.collaborators(), host, &executor) {
    controller.layout(800, 600, 1.0);
}

// Position, modifiers and timestamp go into both the event and its ink reading, so the two can't
// disagree.
CanvasPointerEvent pointer(double x, double y, GestureModifiers modifiers, int clickCount, double timestamp) {
    const Point at = point(x, y);
    return {at, modifiers, timestamp, clickCount,
            InkPointerReading{at, InkPointerSubtype::mouse, 0.0, timestamp, modifiers}};
}

void CanvasFixture::press(double x, double y, GestureModifiers modifiers, int clickCount) {
    controller.mouseDown(pointer(x, y, modifiers, clickCount));
}

void CanvasFixture::drag(double x, double y, GestureModifiers modifiers) {
    controller.mouseDragged(pointer(x, y, modifiers));
}

void CanvasFixture::release(double x, double y, GestureModifiers modifiers) {
    controller.mouseUp(pointer(x, y, modifiers));
}

bool CanvasFixture::key(CanvasKey key, std::string characters, GestureModifiers modifiers) {
    return controller.keyDown({key, std::move(characters), modifiers, 0.0});
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int count = 0;
    // Each comparison adds 0 or 1. Two empty images have equal sizes and no pixels, giving 0.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace CanvasViewTest

} // namespace vantiro
