// Hands the window's canvas to its lifecycle coordinator: when the canvas comes into the window the
// coordinator gets it, seen as a WindowLifecycleCanvas answering with the canvas's own lifecycle contracts,
// and when the canvas goes the coordinator tears it down.
#pragma once

#include "DrawEditor/CanvasView/EditorCanvasView.hpp"
#include "DrawEditor/Lifecycle/EditorCanvasLifecycle.hpp"
#include "Vantiro/Lifecycle/EditorWindowLifecycleCoordinator.hpp"
#include "Vantiro/Lifecycle/WindowLifecycleCanvas.hpp"

#include <memory>

namespace vantiro {

class CanvasLifecycleLink final : public EditorCanvasLifecycleObserver {
public:
    explicit CanvasLifecycleLink(std::shared_ptr<EditorWindowLifecycleCoordinator> coordinator)
        : coordinator_(std::move(coordinator)) {}

    void canvasDidAttach(EditorCanvasView& canvas) override;
    void canvasWillDetach(EditorCanvasView& canvas) override;

private:
    class Canvas final : public WindowLifecycleCanvas {
    public:
        explicit Canvas(EditorCanvasView& view) : view(view) {}

        EditorCanvasDeactivationOutcome deactivate() override { return view.deactivate(); }
        EditorCanvasClosePreparation prepareForClose() override { return view.prepareForClose(); }
        void tearDownAfterClose() override { view.tearDownAfterClose(); }
        void tearDownInteractions() override { view.tearDownInteractions(); }

        EditorCanvasView& view;
    };

    std::shared_ptr<EditorWindowLifecycleCoordinator> coordinator_;
    std::unique_ptr<Canvas> attached_;
};

} // namespace vantiro
