/*
 * Makes a window's canvas view with its lent actions and takes it down again, through the
 * lifecycle observer when the coordinator holds one.
 */
#include "DrawEditor/CanvasView/CanvasRepresentable.hpp"

namespace vantiro {

std::unique_ptr<EditorCanvasView> CanvasRepresentable::makeCanvas(const Coordinator& coordinator,
                                                                  QWidget* parent) const {
    auto canvas = std::make_unique<EditorCanvasView>(
        EditorCanvasCollaborators{store, viewportState, session, registry, defaults}, executor, parent);
    canvas->setClipboardActions(clipboardActions);
    canvas->setExportActions(exportActions);
    if (coordinator.lifecycleObserver)
        coordinator.lifecycleObserver->canvasDidAttach(*canvas);
    return canvas;
}

void CanvasRepresentable::dismantleCanvas(EditorCanvasView& canvas, const Coordinator& coordinator) {
    if (coordinator.lifecycleObserver) {
        coordinator.lifecycleObserver->canvasWillDetach(canvas);
        return;
    }
    // Pointer work stops first, then the open text edit is finished while the canvas is still
    // connected; the teardown has to come last.
    canvas.deactivate();
    canvas.finishTextEditing(TextEditFinishReason::teardown);
    canvas.tearDownInteractions();
}

} // namespace vantiro
