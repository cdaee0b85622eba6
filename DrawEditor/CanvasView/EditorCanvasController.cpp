#include "DrawEditor/CanvasView/EditorCanvasController.hpp"

#include "DrawEditor/CanvasView/SelectionGestureRoute.hpp"
#include "DrawEditor/Commands/EditorCommandTelemetry.hpp"
#include "DrawEditor/HitTesting/SceneHitTester.hpp"
#include "DrawEditor/Ink/FreehandStrokeContext.hpp"
#include "DrawEditor/Ink/InkInputSample.hpp"
#include "DrawEditor/Session/SelectionPolicy.hpp"
#include "DrawEditor/Viewport/ViewportNavigation.hpp"
#include "DrawGeometry/Finite.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"

#include <cmath>

namespace vantiro {

namespace {

// A store that has no gesture under this identifier has nothing left to cancel.
bool isNothingToCancel(const GestureOperationError& error) {
    const auto* gestureError = error.getIf<GestureError>();
    return gestureError != nullptr &&
           (std::holds_alternative<GestureError::NoActiveGesture>(gestureError->value) ||
            std::holds_alternative<GestureError::GestureIDMismatch>(gestureError->value));
}

} // namespace

EditorCanvasController::EditorCanvasController(EditorCanvasCollaborators collaborators,
                                               EditorCanvasHost& host, Executor* executor)
    : collaborators_(std::move(collaborators)), host_(host), executor_(executor),
      projection_(CanvasProjection::make(collaborators_.store, *collaborators_.session,
                                         collaborators_.viewportState,
                                         *CanvasMetrics::make(*Rect::make(0, 0, 0, 0), 1.0))),
      staticSceneView_(std::make_unique<StaticSceneView>()),
      draftSceneView_(std::make_unique<DraftSceneView>()),
      interactionView_(std::make_unique<InteractionView>()), navigationSession_(collaborators_.viewportState),
      sink_(std::make_shared<EditorStoreGestureSink>(collaborators_.store)),
      drawingGesture_(
          sink_, GestureThreshold::standard(),
          [this](const std::vector<ElementState>& states) { selectCommittedElements(states); },
          [this](const std::optional<ArrowTargetState>& state) { projection_->setArrowTargetState(state); }),
      freehandGesture_(sink_, *collaborators_.session), drawingProviderFactory_(makeDrawingProvider) {
    layers_ = {staticSceneView_.get(), draftSceneView_.get(), interactionView_.get()};
    for (std::size_t index = 0; index < layerCount; ++index) {
        CanvasLayerView& layer = *layers_[index];
        layer.setProjection(projection_);
        layer.setExecutor(executor_);
        layer.setLastConsumedGeneration(layer.consumedGeneration(*projection_));
        layer.onNeedsDisplay = [this, index] { host_.requestLayerDisplay(index); };
    }
    projection_->onChange = [this] { scheduleLayerRedraw(); };
    selectionRoute_ = std::make_unique<SelectionGestureRoute>(session(), sink_, store().providers(),
                                                              projection_, queryCache_);
    navigationSession_.setHandToolChosen(session().activeTool() == ToolID::hand);
    navigationSession_.setOnCursorChange(
        [this](CanvasNavigationSession::Cursor) { navigationCursorDidChange(); });
    toolConnection_ = QObject::connect(collaborators_.session.get(), &EditorSession::activeToolChanged,
                                       [this](ToolID tool) {
                                           navigationSession_.setHandToolChosen(tool == ToolID::hand);
                                           revalidateCursor();
                                       });
}

EditorCanvasController::~EditorCanvasController() {
    QObject::disconnect(toolConnection_);
    projection_->onChange = nullptr;
    projection_->tearDown();
    for (CanvasLayerView* layer : layers_)
        layer->onNeedsDisplay = nullptr;
}

void EditorCanvasController::setSelectionRoute(std::unique_ptr<CanvasSelectionRoute> route) {
    selectionRoute_ = std::move(route);
}

void EditorCanvasController::setTextEditingRoute(std::unique_ptr<CanvasTextEditingRoute> route) {
    textEditingRoute_ = std::move(route);
}

// MARK: layout and redraw

void EditorCanvasController::layout(double width, double height, double backingScale) {
    width_ = width;
    height_ = height;
    if (Finite::isFinite(backingScale) && backingScale > 0.0)
        backingScale_ = backingScale;
    publishMetrics();
}

void EditorCanvasController::publishMetrics() {
    const std::optional<Rect> bounds = Rect::make(0, 0, width_, height_);
    if (!bounds || !(Finite::isFinite(backingScale_) && backingScale_ > 0.0))
        return;
    const std::optional<CanvasMetrics> metrics = CanvasMetrics::make(*bounds, backingScale_);
    if (!metrics)
        return;
    projection_->updateMetrics(*metrics);
    collaborators_.viewportState->updateMetrics(*metrics);
}

void EditorCanvasController::scheduleLayerRedraw() {
    for (CanvasLayerView* layer : layers_)
        layer->requestDisplayIfNeeded();
    if (textEditingRoute_)
        textEditingRoute_->layoutOverlay();
    revalidateCursor();
}

void EditorCanvasController::selectCommittedElements(const std::vector<ElementState>& states) {
    EditorSelection::IDs ids;
    for (const ElementState& state : states)
        ids.insert(state.element.id());
    session().select(std::move(ids));
    session().revertToolAfterCreation();
}

GridSnapContext EditorCanvasController::gridSnapContext() const {
    return GridSnapContext::make(session().isGridSnappingEnabled(), projection_->snapshot().settings.gridSize,
                                 projection_->viewport().zoom());
}

bool EditorCanvasController::isPointerInteractionLive() const {
    return navigationSession_.isDragging() || drawingGesture_.isLive() ||
           freehandGesture_.phase() == FreehandGesturePhase::drawing || isSelectionLive();
}

// MARK: pointer

bool EditorCanvasController::isInBounds(Point viewPoint) const {
    const double x = viewPoint.x.value();
    const double y = viewPoint.y.value();
    return x >= 0.0 && y >= 0.0 && x <= width_ && y <= height_;
}

void EditorCanvasController::pointerRecord(std::optional<Point> viewPoint) {
    if (viewPoint && isInBounds(*viewPoint))
        lastPointerViewPoint_ = viewPoint;
    else
        lastPointerViewPoint_.reset();
    refreshCursor();
}

void EditorCanvasController::pointerMoved(std::optional<Point> viewPoint) {
    pointerRecord(viewPoint);
}

void EditorCanvasController::mouseDown(const CanvasPointerEvent& event) {
    pointerRecord(event.viewPoint);
    if (!event.viewPoint) {
        host_.takeKeyboardFocus();
        return;
    }
    const Point atView = *event.viewPoint;
    if (textEditingRoute_ && textEditingRoute_->hasLiveEdit() &&
        !finishTextEditing(TextEditFinishReason::clickAway))
        return;
    host_.takeKeyboardFocus();
    // Space held or the hand tool chosen: every press pans.
    if (navigationSession_.isArmed() && !navigationSession_.isDragging()) {
        navigationSession_.beginDrag(atView);
        return;
    }
    if (pressGroupFocus(atView, event.clickCount))
        return;
    if (pressTextEditing(atView, event.modifiers, event.clickCount))
        return;
    if (event.inkReading && pressFreehand(*event.inkReading))
        return;
    if (pressDrawingTool(atView, event.modifiers, event.timestamp))
        return;
    pressSelection(atView, event.modifiers, event.timestamp);
}

bool EditorCanvasController::pressGroupFocus(Point atView, int clickCount) {
    if (session().activeTool() != ToolID::select || clickCount < 2 ||
        (textEditingRoute_ && textEditingRoute_->hasLiveEdit()))
        return false;
    const SceneSnapshot snapshot = projection_->snapshot();
    const HitTestResult hits = SceneHitTester{}.hitTest(atView, snapshot, canvasTransform(), {});
    std::optional<ElementID> pressedID;
    for (const HitCandidate& candidate : hits.candidates)
        if (candidate.part.isBody()) {
            pressedID = candidate.target.elementID();
            break;
        }
    if (!pressedID)
        return false;
    for (const Element& element : snapshot.elements) {
        if (element.id() != *pressedID)
            continue;
        const std::optional<GroupID> group =
            GroupMembership::selectionGroup(element, session().focusedGroup(), snapshot);
        if (!group)
            return false;
        session().select(SelectionPolicy::groupExpandedIDs(element, snapshot, group));
        return true;
    }
    return false;
}

bool EditorCanvasController::pressTextEditing(Point atView, GestureModifiers modifiers, int clickCount) {
    if (!textEditingRoute_ || textEditingRoute_->hasLiveEdit())
        return false;
    const ToolID tool = session().activeTool();
    if (tool != ToolID::text && !(tool == ToolID::select && clickCount >= 2))
        return false;
    return textEditingRoute_->press(atView, modifiers, clickCount);
}

bool EditorCanvasController::pressFreehand(const InkPointerReading& reading) {
    if (session().activeTool() != ToolID::pencil)
        return false;
    const InkDeviceKind device = reading.deviceKind();
    const ViewportTransform transform = canvasTransform();
    const std::vector<InkInputSample> samples = InkInputSample::samples(reading, {}, device, transform);
    if (samples.empty())
        return false;
    const FreehandStrokeContext context = FreehandStrokeContext::forPress(
        device, collaborators_.drawingDefaults->drawingDefaults(), store(), transform);
    if (!freehandGesture_.begin(context, samples.front()))
        return false;
    freehandDevice_ = device;
    if (!freehandCompression_)
        freehandCompression_.emplace();
    return true;
}

bool EditorCanvasController::pressDrawingTool(Point atView, GestureModifiers modifiers, double timestamp) {
    const ViewportTransform transform = canvasTransform();
    std::unique_ptr<GestureDraftProvider> provider = drawingProviderFactory_(
        session().activeTool(), gridSnapContext(), transform, store(), *collaborators_.drawingDefaults);
    if (!provider)
        return false;
    drawingGesture_.begin(std::move(provider), atView, transform, modifiers, timestamp);
    return true;
}

bool EditorCanvasController::pressSelection(Point atView, GestureModifiers modifiers, double timestamp) {
    if (session().activeTool() != ToolID::select || !selectionRoute_)
        return false;
    const SelectionPressCapture capture{canvasTransform(), projection_->snapshot(),
                                        projection_->handleLayout(), gridSnapContext()};
    const bool taken = selectionRoute_->press(atView, modifiers, timestamp, capture);
    updateCapturedHandleCursorFlag();
    return taken;
}

void EditorCanvasController::mouseDragged(const CanvasPointerEvent& event) {
    pointerRecord(event.viewPoint);
    const std::optional<Point>& point = event.viewPoint;
    if (navigationSession_.isDragging()) {
        if (point)
            navigationSession_.drag(*point);
    } else if (drawingGesture_.isLive()) {
        if (point)
            drawingGesture_.drag(*point, canvasTransform(), event.modifiers, event.timestamp);
    } else if (freehandGesture_.phase() == FreehandGesturePhase::drawing) {
        // Qt keeps no queue of the drags merged into this one: nothing is drained.
        if (freehandDevice_ && event.inkReading) {
            const std::vector<InkInputSample> samples =
                InkInputSample::samples(*event.inkReading, {}, *freehandDevice_, canvasTransform());
            freehandGesture_.extend(samples);
        }
    } else if (isSelectionLive()) {
        if (point) {
            selectionRoute_->drag(*point, event.modifiers, event.timestamp);
            updateCapturedHandleCursorFlag();
        }
    }
}

void EditorCanvasController::mouseUp(const CanvasPointerEvent& event) {
    pointerRecord(event.viewPoint);
    const std::optional<Point>& point = event.viewPoint;
    if (navigationSession_.isDragging()) {
        navigationSession_.endDrag();
    } else if (drawingGesture_.isLive()) {
        if (point)
            drawingGesture_.end(*point, canvasTransform(), event.modifiers, event.timestamp);
        else
            drawingGesture_.cancel();
    } else if (freehandGesture_.phase() == FreehandGesturePhase::drawing) {
        finishFreehandStroke(event);
    } else if (isSelectionLive()) {
        if (point) {
            selectionRoute_->release(*point, event.modifiers, event.timestamp);
            updateCapturedHandleCursorFlag();
        } else {
            selectionRoute_->cancel();
        }
    }
}

void EditorCanvasController::finishFreehandStroke(const CanvasPointerEvent& event) {
    std::vector<InkInputSample> samples;
    if (freehandDevice_ && event.inkReading)
        samples = InkInputSample::samples(*event.inkReading, {}, *freehandDevice_, canvasTransform());
    freehandGesture_.end(samples);
    freehandDevice_.reset();
    freehandCompression_.reset();
}

bool EditorCanvasController::cancelFreehandStroke() {
    if (freehandGesture_.phase() == FreehandGesturePhase::drawing) {
        if (freehandGesture_.hasBegunStoreGesture() && freehandGesture_.activeGestureID()) {
            const auto cancelled = sink_->cancel(*freehandGesture_.activeGestureID());
            if (!cancelled && !isNothingToCancel(cancelled.error()))
                return false;
        }
        session().select(freehandGesture_.baselineSelection());
        freehandGesture_.reset(FreehandGesturePhase::cancelled);
    }
    freehandDevice_.reset();
    freehandCompression_.reset();
    return true;
}

// MARK: keys, scroll and pinch

bool EditorCanvasController::keyDown(const CanvasKeyEvent& event) {
    switch (event.key) {
    case CanvasKey::returnKey:
        return handleReturnKey();
    case CanvasKey::escape:
        return handleEscapeKey();
    case CanvasKey::space:
        handleSpaceKeyDown();
        return true;
    default:
        break;
    }
    if (performKeyCommand(event))
        return true;
    if (event.hasNoCommandModifiers() && event.characters.size() == 1) {
        if (const EditorCommand* command =
                collaborators_.registry->commandForShortcutKey(event.characters, session().focus())) {
            perform(*command);
            return true;
        }
    }
    return false;
}

bool EditorCanvasController::keyUp(const CanvasKeyEvent& event) {
    if (event.key != CanvasKey::space)
        return false;
    handleSpaceKeyUp();
    return true;
}

bool EditorCanvasController::performKeyCommand(const CanvasKeyEvent& event) {
    if (session().focus() != EditorFocus::canvas || !event.hasNoCommandModifiers())
        return false;
    const bool accelerated = event.modifiers.contains(GestureModifiers::shift());
    std::optional<EditorCommandID> id;
    switch (event.key) {
    case CanvasKey::deleteBackward:
    case CanvasKey::deleteForward:
        id = EditorCommandID::deleteSelection();
        break;
    case CanvasKey::left:
        id = EditorCommandID::nudge(NudgeDirection::left, accelerated);
        break;
    case CanvasKey::right:
        id = EditorCommandID::nudge(NudgeDirection::right, accelerated);
        break;
    case CanvasKey::down:
        id = EditorCommandID::nudge(NudgeDirection::down, accelerated);
        break;
    case CanvasKey::up:
        id = EditorCommandID::nudge(NudgeDirection::up, accelerated);
        break;
    default:
        return false;
    }
    const EditorCommand* command = collaborators_.registry->command(*id);
    if (command == nullptr)
        return false;
    if (!drawingGesture_.isLive() && !isSelectionLive() &&
        freehandGesture_.phase() != FreehandGesturePhase::drawing)
        perform(*command);
    return true;
}

void EditorCanvasController::perform(const EditorCommand& command) {
    const std::shared_ptr<CanvasExportActions> lent = exportActions_.lock();
    const EditorCommandContext context{
        session(), store(), *collaborators_.viewportState, *collaborators_.drawingDefaults,
        lent ? *lent : static_cast<CanvasExportActions&>(unavailableExportActions_)};
    if (!command.run(context))
        EditorCommandTelemetry::recordFailure(command.id);
}

bool EditorCanvasController::handleReturnKey() {
    if (session().focus() != EditorFocus::canvas || navigationSession_.isSpaceHeld() ||
        navigationSession_.isDragging() || drawingGesture_.isLive() || isSelectionLive())
        return false;
    if (!textEditingRoute_ || textEditingRoute_->hasLiveEdit() || session().selectedIDs().size() != 1)
        return false;
    return textEditingRoute_->beginLabelEditingForSelection();
}

bool EditorCanvasController::handleEscapeKey() {
    if (navigationSession_.isDragging()) {
        navigationSession_.cancelDrag();
    } else if (drawingGesture_.isLive()) {
        drawingGesture_.cancel();
    } else if (freehandGesture_.phase() == FreehandGesturePhase::drawing) {
        cancelFreehandStroke();
    } else if (isSelectionLive()) {
        selectionRoute_->cancel();
        updateCapturedHandleCursorFlag();
    } else {
        return exitFocusedGroup();
    }
    return true;
}

bool EditorCanvasController::exitFocusedGroup() {
    const std::optional<GroupID> group = session().focusedGroup();
    if (!group)
        return false;
    EditorSelection::IDs ids;
    for (const Element& member : GroupMembership::selectableMembers(*group, projection_->snapshot()))
        ids.insert(member.id());
    if (ids.empty())
        return false;
    session().select(std::move(ids));
    return true;
}

void EditorCanvasController::handleSpaceKeyDown() {
    navigationSession_.spaceKeyDown();
    session().beginTemporaryHand();
}

void EditorCanvasController::handleSpaceKeyUp() {
    navigationSession_.spaceKeyUp();
    session().endTemporaryHand();
}

void EditorCanvasController::modifiersChanged(GestureModifiers modifiers, double timestamp) {
    if (drawingGesture_.isLive())
        drawingGesture_.updateModifiers(modifiers, timestamp);
    if (isSelectionLive())
        selectionRoute_->updateModifiers(modifiers, timestamp);
}

void EditorCanvasController::scroll(const CanvasScrollEvent& event) {
    if (!event.anchor)
        return;
    if (event.modifiers.contains(GestureModifiers::command())) {
        const std::optional<Viewport> zoomed =
            ViewportNavigation::magnify(canvasTransform(), std::exp(event.dy * 0.01), *event.anchor);
        if (zoomed)
            collaborators_.viewportState->setViewport(*zoomed);
        return;
    }
    if (!Finite::isFinite(event.dx) || !Finite::isFinite(event.dy))
        return;
    const Viewport& viewport = projection_->viewport();
    const double zoom = viewport.zoom().value();
    if (zoom == 0.0)
        return;
    const std::optional<Point> origin = Point::make(viewport.originInScene().x.value() - event.dx / zoom,
                                                    viewport.originInScene().y.value() - event.dy / zoom);
    if (!origin)
        return;
    if (const std::optional<Viewport> panned = Viewport::make(*origin, viewport.zoom()))
        collaborators_.viewportState->setViewport(*panned);
}

void EditorCanvasController::magnify(Point anchor, double magnification) {
    const std::optional<Viewport> zoomed =
        ViewportNavigation::magnify(canvasTransform(), 1.0 + magnification, anchor);
    if (zoomed)
        collaborators_.viewportState->setViewport(*zoomed);
}

bool EditorCanvasController::selectAll() {
    const EditorCommand* command = collaborators_.registry->command(EditorCommandID::selectAll());
    if (command == nullptr)
        return false;
    perform(*command);
    return true;
}

void EditorCanvasController::copy() {
    if (const std::shared_ptr<CanvasClipboardActions> actions = clipboardActions_.lock())
        actions->copy();
}

void EditorCanvasController::cut() {
    if (const std::shared_ptr<CanvasClipboardActions> actions = clipboardActions_.lock())
        actions->cut();
}

void EditorCanvasController::paste() {
    if (const std::shared_ptr<CanvasClipboardActions> actions = clipboardActions_.lock())
        actions->paste();
}

bool EditorCanvasController::isEditActionEnabled(EditAction action) const {
    if (action == EditAction::other)
        return true;
    const std::shared_ptr<CanvasClipboardActions> actions = clipboardActions_.lock();
    if (!actions)
        return false;
    switch (action) {
    case EditAction::copy:
        return actions->canCopy();
    case EditAction::cut:
        return actions->canCut();
    default:
        return actions->canPaste();
    }
}

// MARK: focus and lifecycle

void EditorCanvasController::focusIn() {
    session().setFocus(EditorFocus::canvas);
}

void EditorCanvasController::focusOut(bool toPopup) {
    if (toPopup)
        return;
    deactivate();
    session().setFocus(EditorFocus::inactive);
}

void EditorCanvasController::removedFromWindow() {
    drawingGesture_.cancel();
    if (selectionRoute_)
        selectionRoute_->cancel();
    cancelFreehandStroke();
    updateCapturedHandleCursorFlag();
    navigationSession_.reset();
    session().endTemporaryHand();
    lastPointerViewPoint_.reset();
    session().setFocus(EditorFocus::inactive);
}

EditorCanvasDeactivationOutcome EditorCanvasController::deactivate() {
    const EditorCanvasLifecycle::CancellableInteraction interactions[] = {
        {[this] { return drawingGesture_.isLive(); }, [this] { return drawingGesture_.cancel(); }},
        {[this] { return isSelectionLive(); },
         [this] { return !selectionRoute_ || selectionRoute_->cancel(); }},
        {[this] { return freehandGesture_.phase() == FreehandGesturePhase::drawing; },
         [this] { return cancelFreehandStroke(); }},
    };
    const EditorCanvasDeactivationOutcome outcome =
        EditorCanvasLifecycle::deactivate(interactions, navigationSession_.isDragging(), [this] {
            updateCapturedHandleCursorFlag();
            navigationSession_.reset();
        });
    // The temporary hand goes with the space key it stood for: its release may never reach the canvas.
    session().endTemporaryHand();
    if (lastPointerViewPoint_)
        refreshCursor();
    lastPointerViewPoint_.reset();
    return outcome;
}

EditorCanvasClosePreparation EditorCanvasController::prepareForClose() {
    return EditorCanvasLifecycle::prepareForClose(
        deactivate(),
        [this] {
            return textEditingRoute_ ? textEditingRoute_->finishForClose()
                                     : EditorCanvasLifecycle::TextEditSettlement::unchanged;
        },
        [this] {
            if (textEditingRoute_)
                textEditingRoute_->refocus();
        });
}

bool EditorCanvasController::finishTextEditing(TextEditFinishReason reason) {
    return !textEditingRoute_ || textEditingRoute_->finish(reason);
}

void EditorCanvasController::tearDownAfterClose() {
    deactivate();
    disconnect();
}

void EditorCanvasController::tearDownInteractions() {
    deactivate();
    finishTextEditing(TextEditFinishReason::teardown);
    disconnect();
}

void EditorCanvasController::disconnect() {
    if (isDisconnected_)
        return;
    isDisconnected_ = true;
    session().setFocus(EditorFocus::inactive);
    if (textEditingRoute_)
        textEditingRoute_->tearDown();
    QObject::disconnect(toolConnection_);
    projection_->tearDown();
}

// MARK: cursors

void EditorCanvasController::setCursor(const CanvasCursor& cursor) {
    currentCursor_ = cursor;
    host_.setCursor(cursor);
}

void EditorCanvasController::refreshCursor() {
    if (const std::optional<CanvasCursor> captured = capturedHandleCursor())
        setCursor(*captured);
    else if (const std::optional<CanvasCursor> hover =
                 lastPointerViewPoint_ ? hoverCursor(*lastPointerViewPoint_) : std::nullopt)
        setCursor(*hover);
    else
        setCursor(navigationCursor());
}

CanvasCursor EditorCanvasController::navigationCursor() const {
    switch (navigationSession_.cursor()) {
    case CanvasNavigationSession::Cursor::openHand:
        return CanvasCursor::openHand();
    case CanvasNavigationSession::Cursor::closedHand:
        return CanvasCursor::closedHand();
    case CanvasNavigationSession::Cursor::arrow:
        break;
    }
    return CanvasCursor::arrow();
}

std::optional<CanvasCursor> EditorCanvasController::capturedHandleCursor() const {
    if (!selectionRoute_)
        return std::nullopt;
    const SelectionTransformCursorState state = selectionRoute_->cursorState();
    if (state.isRotating)
        return CanvasCursor::rotation();
    if (!state.resizeHandle)
        return std::nullopt;
    const std::optional<SelectionHandleLayout>& layout = projection_->handleLayout();
    const SelectionBoxHandleLayout* box = layout ? layout->boxLayout() : nullptr;
    if (box == nullptr)
        return std::nullopt;
    const std::optional<SemanticResizeDirection> direction =
        SemanticResizeDirections::from(*state.resizeHandle, box->geometry.angle);
    return direction ? std::optional(CanvasCursor::resize(*direction)) : std::nullopt;
}

std::optional<CanvasCursor> EditorCanvasController::hoverCursor(Point atView) const {
    if (session().activeTool() != ToolID::select ||
        navigationSession_.cursor() != CanvasNavigationSession::Cursor::arrow || isSelectionLive())
        return std::nullopt;
    const std::optional<SelectionHandleLayout>& layout = projection_->handleLayout();
    if (!layout)
        return std::nullopt;
    const std::vector<HandleHitRegion> hits = layout->orderedHits(atView);
    if (hits.empty())
        return std::nullopt;
    const SelectionHandleKind kind = hits.front().kind;
    if (kind == SelectionHandleKind::rotation)
        return CanvasCursor::rotation();
    const std::optional<SelectionBoxHandleKind> boxKind = boxHandleKind(kind);
    const SelectionBoxHandleLayout* box = layout->boxLayout();
    if (!boxKind || box == nullptr)
        return std::nullopt;
    const std::optional<SemanticResizeDirection> direction =
        SemanticResizeDirections::from(*boxKind, box->geometry.angle);
    return direction ? std::optional(CanvasCursor::resize(*direction)) : std::nullopt;
}

void EditorCanvasController::revalidateCursor() {
    const std::optional<SelectionHandleLayout>& layout = projection_->handleLayout();
    const ToolID tool = session().activeTool();
    if (layout == lastCursorLayout_ && lastCursorTool_ == tool)
        return;
    lastCursorLayout_ = layout;
    lastCursorTool_ = tool;
    if (lastPointerViewPoint_)
        refreshCursor();
}

void EditorCanvasController::updateCapturedHandleCursorFlag() {
    const bool was = isShowingCapturedHandleCursor_;
    isShowingCapturedHandleCursor_ = capturedHandleCursor().has_value();
    if (isShowingCapturedHandleCursor_ || was)
        refreshCursor();
}

void EditorCanvasController::navigationCursorDidChange() {
    if (navigationSession_.isDragging() || lastPointerViewPoint_)
        refreshCursor();
}

} // namespace vantiro
