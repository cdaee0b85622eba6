/*
 * Routes the canvas's pointer, key, scroll and focus events to interactions, commands and the
 * viewport, and keeps the layers and the cursor in step with the projection. A press is offered
 * down the interaction list, and the drags and release that follow go to whichever interaction is
 * live. Changes come back through the projection's callback, which asks the host to redraw layers,
 * lays out the text overlay and rechecks the cursor. Leaving the canvas goes through deactivate,
 * which settles running interactions and resets navigation. Both teardown calls deactivate first
 * and end in disconnect, which does its work once.
 */
#include "DrawEditor/CanvasView/EditorCanvasController.hpp"

#include "DrawEditor/CanvasView/GroupFocusInteraction.hpp"
#include "DrawEditor/CanvasView/PanInteraction.hpp"
#include "DrawEditor/CanvasView/SelectionGestureRoute.hpp"
#include "DrawEditor/CanvasView/TextEditingInteraction.hpp"
#include "DrawEditor/Commands/EditorCommandTelemetry.hpp"
#include "DrawEditor/Viewport/ViewportNavigation.hpp"
#include "DrawGeometry/Finite.hpp"
#include "DrawModel/Relationships/Groups/GroupMembership.hpp"

#include <cmath>

namespace vantiro {

// The projection starts with an empty canvas of 0 by 0 at scale 1, until layout publishes the real
// metrics. The later members read collaborators_ and not the parameter, which has been moved from.
EditorCanvasController::EditorCanvasController(EditorCanvasCollaborators collaborators,
                                               EditorCanvasHost& host, Executor* executor)
    : collaborators_(std::move(collaborators)), host_(host), executor_(executor),
      projection_(CanvasProjection::make(collaborators_.store, *collaborators_.session,
                                         collaborators_.viewportState,
                                         *CanvasMetrics::make(*Rect::make(0, 0, 0, 0), 1.0))),
      staticSceneView_(std::make_unique<StaticSceneView>()),
      draftSceneView_(std::make_unique<DraftSceneView>()),
      interactionView_(std::make_unique<InteractionView>()), navigationSession_(collaborators_.viewportState),
      sink_(std::make_shared<EditorStoreGestureSink>(collaborators_.store)) {
    layers_ = {staticSceneView_.get(), draftSceneView_.get(), interactionView_.get()};
    for (std::size_t index = 0; index < layerCount; ++index) {
        CanvasLayerView& layer = *layers_[index];
        layer.setProjection(projection_);
        layer.setExecutor(executor_);
        // Records the projection's present generation as the layer's last consumed one, so that
        // only a later generation counts as new to it.
        layer.setLastConsumedGeneration(layer.consumedGeneration(*projection_));
    }
    projection_->onChange = [this] { scheduleLayerRedraw(); };
    // The order a press is offered in: panning, group focus, text entry, freehand ink, the active tool's
    // drawing, else the select tool. A new kind of interaction is one more entry here.
    const CanvasInteractionContext& context = *this;
    auto freehand = std::make_unique<FreehandInteraction>(context, sink_);
    auto drawing = std::make_unique<DrawingInteraction>(context, sink_);
    auto selection = std::make_unique<SelectionInteraction>(
        context, std::make_unique<SelectionGestureRoute>(session(), sink_, store().providers(), projection_,
                                                         queryCache_));
    // Plain pointers for direct access, taken before the owners move into the list. Moving a
    // unique_ptr leaves the object where it is, so they stay valid as long as the list keeps these
    // entries.
    freehand_ = freehand.get();
    drawing_ = drawing.get();
    selection_ = selection.get();
    interactions_.push_back(std::make_unique<PanInteraction>(navigationSession_));
    interactions_.push_back(std::make_unique<GroupFocusInteraction>(context));
    interactions_.push_back(std::make_unique<TextEditingInteraction>(context));
    interactions_.push_back(std::move(freehand));
    interactions_.push_back(std::move(drawing));
    interactions_.push_back(std::move(selection));
    // The hand state is set before the cursor callback is installed, so this first value does not
    // call back into a controller still being built.
    navigationSession_.setHandToolChosen(session().activeTool() == ToolID::hand);
    navigationSession_.setOnCursorChange(
        [this](CanvasNavigationSession::Cursor) { navigationCursorDidChange(); });
    // The connection names no receiver object, so Qt does not end it when the controller goes. Its
    // handle is kept so that the destructor and disconnect can.
    toolConnection_ = QObject::connect(collaborators_.session.get(), &EditorSession::activeToolChanged,
                                       [this](ToolID tool) {
                                           navigationSession_.setHandToolChosen(tool == ToolID::hand);
                                           revalidateCursor();
                                       });
}

EditorCanvasController::~EditorCanvasController() {
    QObject::disconnect(toolConnection_);
    // The projection is shared, with the selection route for one, and may outlive the controller.
    // Its callback captures this object and has to be cleared.
    projection_->onChange = nullptr;
    projection_->tearDown();
}

void EditorCanvasController::setSelectionRoute(std::unique_ptr<CanvasSelectionRoute> route) {
    selection_->setRoute(std::move(route));
}

void EditorCanvasController::setTextEditingRoute(std::unique_ptr<CanvasTextEditingRoute> route) {
    textEditingRoute_ = std::move(route);
}

// MARK: layout and redraw

void EditorCanvasController::layout(double width, double height, double backingScale) {
    width_ = width;
    height_ = height;
    // A zero, negative or non-finite scale is ignored and the last good one stays in use.
    if (Finite::isFinite(backingScale) && backingScale > 0.0)
        backingScale_ = backingScale;
    publishMetrics();
}

void EditorCanvasController::publishMetrics() {
    const std::optional<Rect> bounds = Rect::make(0, 0, width_, height_);
    // Metrics are published to the projection and the viewport state together or not at all; a
    // size that forms no Rect leaves both with their previous ones.
    if (!bounds || !(Finite::isFinite(backingScale_) && backingScale_ > 0.0))
        return;
    const std::optional<CanvasMetrics> metrics = CanvasMetrics::make(*bounds, backingScale_);
    if (!metrics)
        return;
    projection_->updateMetrics(*metrics);
    collaborators_.viewportState->updateMetrics(*metrics);
}

void EditorCanvasController::scheduleLayerRedraw() {
    // Each layer decides for itself whether the change concerns it, and the host is asked to
    // repaint just those, by their index in layers_.
    for (std::size_t index = 0; index < layerCount; ++index)
        if (layers_[index]->requestDisplayIfNeeded())
            host_.requestLayerDisplay(index);
    if (textEditingRoute_)
        textEditingRoute_->layoutOverlay();
    revalidateCursor();
}

GridSnapContext EditorCanvasController::gridSnapContext() const {
    return GridSnapContext::make(session().isGridSnappingEnabled(), projection_->snapshot().settings.gridSize,
                                 projection_->viewport().zoom());
}

// The taker of the last press is asked first. The scan behind it finds an interaction that is live
// without being recorded there, so Escape and the release still reach it.
CanvasInteraction* EditorCanvasController::liveInteraction() const {
    if (active_ != nullptr && active_->isLive())
        return active_;
    for (const std::unique_ptr<CanvasInteraction>& interaction : interactions_)
        if (interaction->isLive())
            return interaction.get();
    return nullptr;
}

bool EditorCanvasController::isEditingInteractionLive() const {
    for (const std::unique_ptr<CanvasInteraction>& interaction : interactions_)
        if (interaction->editsDocument() && interaction->isLive())
            return true;
    return false;
}

// MARK: pointer

bool EditorCanvasController::isInBounds(Point viewPoint) const {
    const double x = viewPoint.x.value();
    const double y = viewPoint.y.value();
    // The edges count as inside: on a canvas 800 wide, x = 800 is in bounds and x = 800.5 is not.
    return x >= 0.0 && y >= 0.0 && x <= width_ && y <= height_;
}

void EditorCanvasController::pointerRecord(std::optional<Point> viewPoint) {
    // A point outside the canvas is forgotten rather than clamped, so hover cursors stop there. A
    // running drag is not affected, because it gets the event's own point.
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
    // Without a finite point nothing can be hit, so the press only brings the keyboard to the
    // canvas; an open text edit is not finished by it.
    if (!event.viewPoint) {
        host_.takeKeyboardFocus();
        return;
    }
    const Point atView = *event.viewPoint;
    // An edit that cannot be finished swallows the press, and it returns before the focus is taken
    // so that the edit keeps the keyboard. When the finish succeeds, the same press goes on to the
    // interactions.
    if (textEditingRoute_ && textEditingRoute_->hasLiveEdit() &&
        !finishTextEditing(TextEditFinishReason::clickAway))
        return;
    host_.takeKeyboardFocus();
    // Cleared first, so a press that nobody takes does not leave the previous press's interaction
    // recorded.
    active_ = nullptr;
    for (const std::unique_ptr<CanvasInteraction>& interaction : interactions_)
        if (interaction->begin(event, atView)) {
            active_ = interaction.get();
            break;
        }
    updateCapturedHandleCursorFlag();
}

void EditorCanvasController::mouseDragged(const CanvasPointerEvent& event) {
    pointerRecord(event.viewPoint);
    if (CanvasInteraction* interaction = liveInteraction()) {
        interaction->move(event);
        updateCapturedHandleCursorFlag();
    }
}

void EditorCanvasController::mouseUp(const CanvasPointerEvent& event) {
    pointerRecord(event.viewPoint);
    // A press that acted at once left nothing live, so its release ends here.
    if (CanvasInteraction* interaction = liveInteraction()) {
        interaction->finish(event);
        updateCapturedHandleCursorFlag();
    }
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
    // Delete and the arrow keys are tried before the registry's one-character shortcuts.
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
    // Delete and the arrows act on the drawing only while the canvas itself has the focus;
    // otherwise the key is left unhandled for others.
    if (session().focus() != EditorFocus::canvas || !event.hasNoCommandModifiers())
        return false;
    // Shift matters to the nudges alone; a delete ignores it.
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
    // While an editing interaction runs the command is skipped, yet the key still counts as
    // handled, so it is not passed on and the drawing does not change under the gesture.
    if (!isEditingInteractionLive())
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
    // Return must not open an editor in the middle of a pan, a held space key or a gesture.
    if (session().focus() != EditorFocus::canvas || navigationSession_.isSpaceHeld() ||
        isPointerInteractionLive())
        return false;
    if (!textEditingRoute_ || textEditingRoute_->hasLiveEdit() || session().selectedIDs().size() != 1)
        return false;
    return textEditingRoute_->beginLabelEditingForSelection();
}

bool EditorCanvasController::handleEscapeKey() {
    CanvasInteraction* interaction = liveInteraction();
    // Escape undoes one thing at a time: a live interaction is cancelled and the focused group
    // stays as it is; only with nothing live does Escape step out of the group.
    if (interaction == nullptr)
        return exitFocusedGroup();
    interaction->cancel();
    updateCapturedHandleCursorFlag();
    return true;
}

// Steps out by selecting all the selectable members of the focused group. False when there is no
// such group or it has no selectable member, so Escape stays unhandled and the selection is kept.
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

// The navigation and the session both learn of the held key and must be told of its release as a
// pair; otherwise one would still show the hand after the other dropped it.
void EditorCanvasController::handleSpaceKeyDown() {
    navigationSession_.spaceKeyDown();
    session().beginTemporaryHand();
}

void EditorCanvasController::handleSpaceKeyUp() {
    navigationSession_.spaceKeyUp();
    session().endTemporaryHand();
}

void EditorCanvasController::modifiersChanged(GestureModifiers modifiers, double timestamp) {
    for (const std::unique_ptr<CanvasInteraction>& interaction : interactions_)
        interaction->updateModifiers(modifiers, timestamp);
}

void EditorCanvasController::scroll(const CanvasScrollEvent& event) {
    if (!event.anchor)
        return;
    if (event.modifiers.contains(GestureModifiers::command())) {
        // The exponential turns equal scrolls into equal ratios: a dy of 10 zooms by about 1.105
        // and a dy of -10 by about 0.905, which multiply to 1, so scrolling back undoes the zoom
        // unless a limit was met.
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
    // View distances are divided by the zoom to become scene distances. With the origin at x =
    // 100, a zoom of 2 and a dx of 20, the new origin is 100 - 20 / 2 = 90, and the content moves
    // right by 20 view units.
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
    // Actions that are not about the clipboard are not judged here. The three that are need the
    // application's lent actions, and without them they are disabled.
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
    // A popup takes the keyboard only for a while, so neither the running interaction nor the
    // session's focus is disturbed.
    if (toPopup)
        return;
    deactivate();
    session().setFocus(EditorFocus::inactive);
}

// Cancels directly, without the outcome that deactivate reports. A pan is left out of the loop and
// ends with the navigation's reset, and the pointer position is dropped because it belongs to the
// old window.
void EditorCanvasController::removedFromWindow() {
    for (const std::unique_ptr<CanvasInteraction>& interaction : interactions_)
        if (interaction->editsDocument())
            interaction->cancel();
    updateCapturedHandleCursorFlag();
    navigationSession_.reset();
    session().endTemporaryHand();
    lastPointerViewPoint_.reset();
    session().setFocus(EditorFocus::inactive);
}

EditorCanvasDeactivationOutcome EditorCanvasController::deactivate() {
    // A pan is not cancelled: the navigation's reset ends it where it is.
    std::vector<EditorCanvasLifecycle::CancellableInteraction> interactions;
    // The lambdas refer to the list's own entries and are used only within this call, so
    // interactions_ must not change while the lifecycle helper runs.
    for (const std::unique_ptr<CanvasInteraction>& interaction : interactions_)
        if (interaction->editsDocument())
            interactions.push_back({[&interaction] { return interaction->isLive(); },
                                    [&interaction] { return interaction->cancel(); }});
    const EditorCanvasDeactivationOutcome outcome =
        EditorCanvasLifecycle::deactivate(interactions, navigationSession_.isDragging(), [this] {
            // The cursor flag is brought up to date after the cancelling, since a handle that was
            // let go must no longer decide the cursor.
            updateCapturedHandleCursorFlag();
            navigationSession_.reset();
        });
    // The temporary hand goes with the space key it stood for: its release may never reach the canvas.
    session().endTemporaryHand();
    // The cursor is refreshed while the last position is still known; only then is the position
    // forgotten.
    if (lastPointerViewPoint_)
        refreshCursor();
    lastPointerViewPoint_.reset();
    return outcome;
}

EditorCanvasClosePreparation EditorCanvasController::prepareForClose() {
    // The deactivation is an argument, so it is complete before the helper can call either
    // function below: pointer work is settled before the text edit is finished. The second
    // function lets the helper return the keyboard to an edit that stays open.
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
    // True also without a route, since then no edit can stand in the caller's way.
    return !textEditingRoute_ || textEditingRoute_->finish(reason);
}

void EditorCanvasController::tearDownAfterClose() {
    deactivate();
    disconnect();
}

void EditorCanvasController::tearDownInteractions() {
    deactivate();
    // The result is not waited on: disconnect tears the overlay down even if the edit could not be
    // finished.
    finishTextEditing(TextEditFinishReason::teardown);
    disconnect();
}

void EditorCanvasController::disconnect() {
    // Both teardown paths may run for the same canvas, so the second call does nothing.
    if (isDisconnected_)
        return;
    isDisconnected_ = true;
    session().setFocus(EditorFocus::inactive);
    // The overlay goes before the projection is torn down, because it works on that projection.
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
    // The order of precedence: a handle being held, then a handle under the pointer, then the
    // navigation's cursor, which is the arrow when no hand applies.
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
    // The first interaction in press order that holds a handle answers.
    for (const std::unique_ptr<CanvasInteraction>& interaction : interactions_)
        if (std::optional<CanvasCursor> cursor = interaction->capturedCursor())
            return cursor;
    return std::nullopt;
}

std::optional<CanvasCursor> EditorCanvasController::hoverCursor(Point atView) const {
    // Handles react to hovering only with the select tool, while no hand is shown and no selection
    // gesture runs. Null lets refreshCursor fall back to the navigation's cursor.
    if (session().activeTool() != ToolID::select ||
        navigationSession_.cursor() != CanvasNavigationSession::Cursor::arrow || isSelectionLive())
        return std::nullopt;
    const std::optional<SelectionHandleLayout>& layout = projection_->handleLayout();
    if (!layout)
        return std::nullopt;
    const std::vector<HandleHitRegion> hits = layout->orderedHits(atView);
    if (hits.empty())
        return std::nullopt;
    // Where handles overlap, the first hit in the layout's order wins.
    const SelectionHandleKind kind = hits.front().kind;
    if (kind == SelectionHandleKind::rotation)
        return CanvasCursor::rotation();
    const std::optional<SelectionBoxHandleKind> boxKind = boxHandleKind(kind);
    const SelectionBoxHandleLayout* box = layout->boxLayout();
    if (!boxKind || box == nullptr)
        return std::nullopt;
    // The box's angle is included, so on a rotated box the cursor follows the direction in which
    // the handle now points and not its name.
    const std::optional<SemanticResizeDirection> direction =
        SemanticResizeDirections::from(*boxKind, box->geometry.angle);
    return direction ? std::optional(CanvasCursor::resize(*direction)) : std::nullopt;
}

void EditorCanvasController::revalidateCursor() {
    const std::optional<SelectionHandleLayout>& layout = projection_->handleLayout();
    const ToolID tool = session().activeTool();
    // This runs on every projection change, so it stops early unless the handles or the tool
    // differ from the last check. With a still pointer it is what updates the cursor when a handle
    // appears beneath it or goes away.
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
    // The previous state counts too: on the release the flag goes from true to false, and one more
    // refresh is needed to take the handle's cursor away.
    if (isShowingCapturedHandleCursor_ || was)
        refreshCursor();
}

void EditorCanvasController::navigationCursorDidChange() {
    // During a pan the cursor is refreshed even when the pointer has left the canvas; otherwise a
    // change waits until there is a known position.
    if (navigationSession_.isDragging() || lastPointerViewPoint_)
        refreshCursor();
}

} // namespace vantiro
