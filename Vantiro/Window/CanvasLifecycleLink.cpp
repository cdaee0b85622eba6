/*
 * Wraps each attached canvas in an adapter for the coordinator and drops it on detach.
 */
#include "Vantiro/Window/CanvasLifecycleLink.hpp"

namespace vantiro {

void CanvasLifecycleLink::canvasDidAttach(EditorCanvasView& canvas) {
    attached_ = std::make_unique<Canvas>(canvas);
    coordinator_->canvasDidAttach(*attached_);
}

void CanvasLifecycleLink::canvasWillDetach(EditorCanvasView& canvas) {
    if (attached_ && &attached_->view == &canvas) {
        // The adapter must outlive this call, so it is reset only afterwards.
        coordinator_->canvasWillDetach(*attached_);
        attached_.reset();
        return;
    }
    Canvas other(canvas);
    coordinator_->canvasWillDetach(other);
}

} // namespace vantiro
