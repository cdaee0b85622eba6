// Everything the canvas view decides, without widgets: it owns the projection, the three layers and the
// ordered list of pointer interactions of one window (CanvasInteraction: panning, group focus, text entry,
// freehand ink, drawing, the select tool); offers each press to them in order and hands the drags and the
// release to the one that took it; routes keys, scrolls and pinches; chooses the cursor; settles what runs
// when the window deactivates or closes, and tells its host which layers to repaint. The widget
// (EditorCanvasView) feeds it plain event records and does what the host interface asks; tests drive it
// headless. Main thread only.
#pragma once

#include "DrawEditor/CanvasLayers/CanvasLayerView.hpp"
#include "DrawEditor/CanvasView/CanvasCursor.hpp"
#include "DrawEditor/CanvasView/CanvasInputEvents.hpp"
#include "DrawEditor/CanvasView/CanvasInteraction.hpp"
#include "DrawEditor/CanvasView/CanvasInteractionContext.hpp"
#include "DrawEditor/CanvasView/CanvasSelectionRoute.hpp"
#include "DrawEditor/CanvasView/CanvasTextEditingRoute.hpp"
#include "DrawEditor/CanvasView/DrawingInteraction.hpp"
#include "DrawEditor/CanvasView/FreehandInteraction.hpp"
#include "DrawEditor/CanvasView/SelectionInteraction.hpp"
#include "DrawEditor/Clipboard/CanvasClipboardActions.hpp"
#include "DrawEditor/Commands/EditorCommandRegistry.hpp"
#include "DrawEditor/Defaults/DrawingDefaultsAccess.hpp"
#include "DrawEditor/DraftProviders/DrawingProviderFactory.hpp"
#include "DrawEditor/Export/CanvasExportActions.hpp"
#include "DrawEditor/Gestures/EditorGestureSession.hpp"
#include "DrawEditor/Gestures/GestureLifecycleSink.hpp"
#include "DrawEditor/HitTesting/ElementQueryCache.hpp"
#include "DrawEditor/Ink/FreehandGestureSession.hpp"
#include "DrawEditor/Lifecycle/EditorCanvasLifecycle.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawEditor/Viewport/CanvasNavigationSession.hpp"
#include "DrawEditor/Viewport/CanvasViewportState.hpp"
#include "Platform/Concurrency/Executor.hpp"

#include <QMetaObject>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vantiro {

// What the controller asks of the widget that hosts it.
class EditorCanvasHost {
public:
    virtual ~EditorCanvasHost() = default;

    virtual void setCursor(const CanvasCursor& cursor) = 0;
    // The layer at this index (static 0, draft 1, interaction 2) must be painted again; coalesced into the
    // next frame.
    virtual void requestLayerDisplay(std::size_t layer) = 0;
    virtual void takeKeyboardFocus() = 0;
};

// The window's editor objects a canvas is made from, all held strongly.
struct EditorCanvasCollaborators {
    std::shared_ptr<EditorStore> store;
    std::shared_ptr<CanvasViewportState> viewportState;
    std::shared_ptr<EditorSession> session;
    std::shared_ptr<EditorCommandRegistry> registry;
    std::shared_ptr<DrawingDefaultsAccess> drawingDefaults;
};

class EditorCanvasController final : private CanvasInteractionContext {
public:
    static constexpr std::size_t layerCount = 3;

    // The executor (the process owner's, which outlives the canvas) paints the layers in bands; without one
    // the canvas paints on the calling thread.
    EditorCanvasController(EditorCanvasCollaborators collaborators, EditorCanvasHost& host,
                           Executor* executor = nullptr);
    ~EditorCanvasController();
    EditorCanvasController(const EditorCanvasController&) = delete;
    EditorCanvasController& operator=(const EditorCanvasController&) = delete;

    // The seams of the select tool and the text editor. The select tool's gesture session is installed at
    // construction; the text editor comes with the overlay. Either may be replaced or emptied.
    void setSelectionRoute(std::unique_ptr<CanvasSelectionRoute> route);
    void setTextEditingRoute(std::unique_ptr<CanvasTextEditingRoute> route);
    // Held weakly.
    void setClipboardActions(std::weak_ptr<CanvasClipboardActions> actions) { clipboardActions_ = actions; }
    void setExportActions(std::weak_ptr<CanvasExportActions> actions) { exportActions_ = actions; }
    void setDrawingProviderFactory(DrawingProviderFactory factory) {
        drawing_->setProviderFactory(std::move(factory));
    }

    // Layout and metrics: the view's size in view points and its device pixel ratio.
    void layout(double width, double height, double backingScale);

    // Pointer input.
    void mouseDown(const CanvasPointerEvent& event);
    void mouseDragged(const CanvasPointerEvent& event);
    void mouseUp(const CanvasPointerEvent& event);
    // Hover: a point inside the view, or none when the pointer left it.
    void pointerMoved(std::optional<Point> viewPoint);

    // Keys: whether the canvas consumed the key.
    bool keyDown(const CanvasKeyEvent& event);
    bool keyUp(const CanvasKeyEvent& event);
    void modifiersChanged(GestureModifiers modifiers, double timestamp);
    void scroll(const CanvasScrollEvent& event);
    void magnify(Point anchor, double magnification);

    // Menu validation of the edit actions: Copy, Cut and Paste follow the attached clipboard actions
    // (disabled when none are attached); the canvas enables every other item.
    enum class EditAction { copy, cut, paste, other };
    bool isEditActionEnabled(EditAction action) const;
    // Edit actions from the menus. selectAll answers false when the registry has no such command.
    bool selectAll();
    void copy();
    void cut();
    void paste();

    // Focus and window.
    void focusIn();
    // A focus loss to a popup or context menu keeps what runs.
    void focusOut(bool toPopup);
    void removedFromWindow();

    // Lifecycle.
    EditorCanvasDeactivationOutcome deactivate();
    EditorCanvasClosePreparation prepareForClose();
    void tearDownAfterClose();
    void tearDownInteractions();
    // False only when the live edit was kept open.
    bool finishTextEditing(TextEditFinishReason reason);

    // The views and state the widget and the tests read.
    CanvasProjection& projection() const override { return *projection_; }
    const std::shared_ptr<CanvasProjection>& sharedProjection() const { return projection_; }
    CanvasLayerView& layer(std::size_t index) const { return *layers_[index]; }
    StaticSceneView& staticSceneView() const { return *staticSceneView_; }
    DraftSceneView& draftSceneView() const { return *draftSceneView_; }
    InteractionView& interactionView() const { return *interactionView_; }
    const CanvasNavigationSession& navigationSession() const { return navigationSession_; }
    const EditorGestureSession& drawingGesture() const { return drawing_->gesture(); }
    const FreehandGestureSession& freehandGesture() const { return freehand_->stroke(); }
    CanvasSelectionRoute* selectionRoute() const { return selection_->route(); }
    CanvasTextEditingRoute* textEditingRoute() const override { return textEditingRoute_.get(); }
    EditorSession& session() const override { return *collaborators_.session; }
    EditorStore& store() const override { return *collaborators_.store; }
    DrawingDefaultsAccess& drawingDefaults() const override { return *collaborators_.drawingDefaults; }
    const EditorCanvasCollaborators& collaborators() const { return collaborators_; }
    // The canvas's executor; none paints on the calling thread.
    Executor* executor() const { return executor_; }
    const std::optional<Point>& lastPointerViewPoint() const { return lastPointerViewPoint_; }
    const CanvasCursor& currentCursor() const { return currentCursor_; }
    std::optional<InkDeviceKind> freehandDevice() const { return freehand_->device(); }
    bool isHoldingEventCompression() const { return freehand_->isHoldingEventCompression(); }
    // Any pointer interaction running: a pan drag, a drawing, a stroke or the select tool's route.
    bool isPointerInteractionLive() const { return liveInteraction() != nullptr; }
    ViewportTransform canvasTransform() const override { return projection_->transform(); }
    GridSnapContext gridSnapContext() const override;

    // The cursor steps, public for the widget's hover and the tests.
    void refreshCursor();
    std::optional<CanvasCursor> capturedHandleCursor() const;
    std::optional<CanvasCursor> hoverCursor(Point atView) const;
    CanvasCursor navigationCursor() const;

private:
    void pointerRecord(std::optional<Point> viewPoint);
    bool isInBounds(Point viewPoint) const;
    // The interaction that took the last press while it runs, else the first running one in the order.
    CanvasInteraction* liveInteraction() const;
    // A document-editing interaction runs: key commands wait for it to end.
    bool isEditingInteractionLive() const;

    bool performKeyCommand(const CanvasKeyEvent& event);
    void perform(const EditorCommand& command);
    bool handleReturnKey();
    bool handleEscapeKey();
    bool exitFocusedGroup();
    void handleSpaceKeyDown();
    void handleSpaceKeyUp();
    bool isSelectionLive() const { return selection_->isLive(); }

    void publishMetrics();
    void scheduleLayerRedraw();
    void revalidateCursor();
    void updateCapturedHandleCursorFlag();
    void navigationCursorDidChange();
    void setCursor(const CanvasCursor& cursor);
    void disconnect();

    EditorCanvasCollaborators collaborators_;
    EditorCanvasHost& host_;
    Executor* executor_;
    std::shared_ptr<CanvasProjection> projection_;
    std::unique_ptr<StaticSceneView> staticSceneView_;
    std::unique_ptr<DraftSceneView> draftSceneView_;
    std::unique_ptr<InteractionView> interactionView_;
    std::array<CanvasLayerView*, layerCount> layers_{};
    CanvasNavigationSession navigationSession_;
    std::shared_ptr<GestureLifecycleSink> sink_;
    // The pointer queries' cache of the canvas, shared by the select tool's hit tests and marquee.
    ElementQueryCache queryCache_;
    std::unique_ptr<CanvasTextEditingRoute> textEditingRoute_;
    // The pointer interactions in the order a press is offered to them; the typed pointers name the ones
    // the canvas answers for.
    std::vector<std::unique_ptr<CanvasInteraction>> interactions_;
    FreehandInteraction* freehand_ = nullptr;
    DrawingInteraction* drawing_ = nullptr;
    SelectionInteraction* selection_ = nullptr;
    CanvasInteraction* active_ = nullptr;
    std::weak_ptr<CanvasClipboardActions> clipboardActions_;
    std::weak_ptr<CanvasExportActions> exportActions_;
    UnavailableCanvasExportActions unavailableExportActions_;
    double width_ = 0.0;
    double height_ = 0.0;
    double backingScale_ = 1.0;
    std::optional<SelectionHandleLayout> lastCursorLayout_;
    std::optional<ToolID> lastCursorTool_;
    std::optional<Point> lastPointerViewPoint_;
    bool isShowingCapturedHandleCursor_ = false;
    CanvasCursor currentCursor_;
    bool isDisconnected_ = false;
    QMetaObject::Connection toolConnection_;
};

} // namespace vantiro
