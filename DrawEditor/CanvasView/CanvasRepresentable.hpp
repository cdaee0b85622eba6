// How a document window places its canvas: the window's editor objects and the application's lent actions
// and lifecycle observer in one value, made once per window, which makes the canvas view, attaches it
// (the observer is told after the lent actions are set) and, when the canvas leaves the window, detaches
// it: the observer tears it down, or, without one, the canvas is settled and torn down here.
#pragma once

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"

#include <memory>

namespace vantiro {

struct CanvasRepresentable {
    std::shared_ptr<EditorStore> store;
    std::shared_ptr<CanvasViewportState> viewportState;
    std::shared_ptr<EditorSession> session;
    std::shared_ptr<EditorCommandRegistry> registry;
    std::shared_ptr<DrawingDefaultsAccess> defaults;
    // Kept by the coordinator, never given to the canvas.
    std::shared_ptr<EditorCanvasLifecycleObserver> lifecycleObserver;
    // Held weakly by the canvas.
    std::weak_ptr<CanvasClipboardActions> clipboardActions;
    std::weak_ptr<CanvasExportActions> exportActions;
    // The application's threads for the canvas's layers; none: the canvas paints on the calling thread.
    Executor* executor = nullptr;

    // Holds the observer for as long as the window keeps the canvas.
    struct Coordinator {
        std::shared_ptr<EditorCanvasLifecycleObserver> lifecycleObserver;
    };

    Coordinator makeCoordinator() const { return Coordinator{lifecycleObserver}; }
    // The new canvas, its actions set, the observer told.
    std::unique_ptr<EditorCanvasView> makeCanvas(const Coordinator& coordinator,
                                                 QWidget* parent = nullptr) const;
    // Later changes of these fields do not reach a made canvas: it follows the store, session and viewport.
    void updateCanvas(EditorCanvasView&, const Coordinator&) const {}
    // Before the canvas goes: the observer is told and tears it down, or it is torn down here.
    static void dismantleCanvas(EditorCanvasView& canvas, const Coordinator& coordinator);
};

} // namespace vantiro
