/*
 * Holds the state the canvas is painted from and keeps it in step with the store, the viewport and
 * the session. Signals and setters replace the copy kept here, recompute the hidden committed ids
 * and the overlays where these depend on it, and advance a generation counter for each layer
 * affected. The change callback comes last, when state and counters agree. Overlays are computed
 * as one value before they are stored, so that a refresh can compare them with the old ones and
 * leave the interaction counter alone when they are equal.
 */
#include "DrawEditor/Canvas/CanvasProjection.hpp"

#include "DrawEditor/Canvas/FocusedGroupFrame.hpp"
#include "DrawEditor/Canvas/SelectionTrace.hpp"
#include "DrawEditor/Handles/SelectedElementStates.hpp"
#include "DrawEditor/Session/EditorSession.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"

#include <QObject>

#include <type_traits>
#include <unordered_map>

namespace vantiro {

CanvasProjection::CanvasProjection(std::shared_ptr<EditorStore> store, EditorSession& session,
                                   std::shared_ptr<CanvasViewportState> viewportState,
                                   const CanvasMetrics& metrics)
    : snapshot_(store->snapshot()), preview_(store->gesturePreview()), metrics_(metrics),
      viewport_(viewportState->viewport()), selection_(session.selection()),
      isGridVisible_(session.isGridVisible()), activeTextEditID_(session.editingTextElementID()),
      store_(std::move(store)), viewportState_(std::move(viewportState)) {
    // Both computations read the members, the store pointer included, so they run in the body once
    // the initialisers are done.
    suppressedCommittedIDs_ = computeSuppression();
    Overlays overlays = computeOverlays();
    // The hint and stub wait for the first overlay refresh.
    overlays.arrowBindingHint.reset();
    overlays.arrowBindingStub.reset();
    storeOverlays(std::move(overlays));
}

std::shared_ptr<CanvasProjection> CanvasProjection::make(std::shared_ptr<EditorStore> store,
                                                         EditorSession& session,
                                                         std::shared_ptr<CanvasViewportState> viewportState,
                                                         const CanvasMetrics& metrics) {
    // The object must belong to a shared pointer before its sources are connected: inside the
    // constructor weak_from_this would be empty, and each slot would find nothing to call.
    std::shared_ptr<CanvasProjection> projection(
        new CanvasProjection(std::move(store), session, std::move(viewportState), metrics));
    projection->connectSources(session);
    return projection;
}

CanvasProjection::~CanvasProjection() {
    tearDown();
}

void CanvasProjection::connectSources(EditorSession& session) {
    // Events from one store must not be answered with snapshots of another, so the session has to
    // work on the store given to the constructor.
    Q_ASSERT(&session.store() == store_.get());
    // The slots hold a weak pointer, so the connections do not keep the projection alive; locking
    // it keeps it alive until the handler returns.
    const std::weak_ptr<CanvasProjection> weak = weak_from_this();
    connections_.push_back(QObject::connect(
        &session.storeNotifier(), &EditorStoreNotifier::storeEvent, [weak](const EditorStoreEvent& event) {
            if (const std::shared_ptr<CanvasProjection> projection = weak.lock())
                projection->handleStoreEvent(event);
        }));
    connections_.push_back(QObject::connect(
        viewportState_.get(), &CanvasViewportState::viewportSet, [weak](const Viewport& viewport) {
            if (const std::shared_ptr<CanvasProjection> projection = weak.lock())
                projection->handleViewportChange(viewport);
        }));
    connections_.push_back(QObject::connect(
        &session, &EditorSession::selectionChanged, [weak](const EditorSelection& selection) {
            if (const std::shared_ptr<CanvasProjection> projection = weak.lock())
                projection->handleSelectionChange(selection);
        }));
    connections_.push_back(
        QObject::connect(&session, &EditorSession::gridVisibleChanged, [weak](bool visible) {
            if (const std::shared_ptr<CanvasProjection> projection = weak.lock())
                projection->handleGridVisibilityChange(visible);
        }));
    // The signal carries no id, so the slot asks the session itself, which as the sender exists
    // while it emits.
    EditorSession* source = &session;
    connections_.push_back(
        QObject::connect(&session, &EditorSession::textEditingSessionChanged, [weak, source] {
            if (const std::shared_ptr<CanvasProjection> projection = weak.lock())
                projection->handleTextEditChange(source->editingTextElementID());
        }));
}

// Drops the transient interaction state and stops listening. A second call, such as the
// destructor's, finds an empty connection list and does nothing more.
void CanvasProjection::tearDown() {
    marquee_.reset();
    arrowTargetState_.reset();
    activeTransformAffordance_.reset();
    arrowBindingHint_.reset();
    arrowBindingStub_.reset();
    // The slots were connected without a receiver object, so Qt would not end these connections
    // when the projection goes away.
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
    connections_.clear();
}

CanvasProjection::IDs CanvasProjection::suppressedCommittedIDs(const SceneSnapshot& snapshot,
                                                               const std::optional<GesturePreview>& preview,
                                                               const std::optional<ElementID>& editedID) {
    // With no edited text and no preview states the result is empty, so the set of all committed
    // ids is not built.
    if (!editedID && !(preview && !preview->states.empty()))
        return {};
    IDs committed;
    committed.reserve(snapshot.elements.size());
    for (const Element& element : snapshot.elements)
        committed.insert(element.id());
    return suppressedCommittedIDs(committed, preview, editedID);
}

// Keeps the previewed and edited ids that also exist in the committed scene. With A and B
// committed, B and C previewed and A edited, the result is A and B: C is new and has no committed
// drawing to hide.
CanvasProjection::IDs CanvasProjection::suppressedCommittedIDs(const IDs& committed,
                                                               const std::optional<GesturePreview>& preview,
                                                               const std::optional<ElementID>& editedID) {
    const bool hasStates = preview && !preview->states.empty();
    IDs suppressed;
    if (hasStates)
        for (const ElementState& state : preview->states)
            if (committed.contains(state.element.id()))
                suppressed.insert(state.element.id());
    if (editedID && committed.contains(*editedID))
        suppressed.insert(*editedID);
    return suppressed;
}

// The selection as the overlays should see it while one of its texts is being edited. No value
// means the selection applies as it is, which spares a copy; otherwise only the id is removed, and
// the frame basis and focused group stay.
std::optional<EditorSelection> CanvasProjection::withoutEditedElement() const {
    const IDs& ids = selection_.ids();
    if (!activeTextEditID_ || !ids.contains(*activeTextEditID_))
        return std::nullopt;
    IDs effective = ids;
    effective.erase(*activeTextEditID_);
    return EditorSelection(std::move(effective), selection_.frameBasis(), selection_.focusedGroup());
}

std::vector<Element> CanvasProjection::liveSelectedStates(const IDs& selected) const {
    // A previewed element usually stands where its committed one does, so its position is passed
    // on as a hint that can spare asking the store. If an id occurs twice, the later position
    // wins.
    std::unordered_map<ElementID, std::int64_t> previewPositions;
    if (preview_ && !selected.empty())
        for (const ElementState& state : preview_->states)
            previewPositions.insert_or_assign(state.element.id(), state.position);
    return SelectedElementStates::of(snapshot_, selected, preview_, [&](const ElementID& id) {
        const auto hint = previewPositions.find(id);
        return committedPosition(id,
                                 hint != previewPositions.end() ? std::optional(hint->second) : std::nullopt);
    });
}

// The element as it looks now: its preview state if there is one, else the committed element.
// Deleted elements give nothing.
std::optional<Element> CanvasProjection::liveState(const ElementID& id) const {
    if (preview_)
        for (const ElementState& state : preview_->states)
            if (state.element.id() == id) {
                // An element deleted in the preview counts as gone; going on to the committed
                // scene would bring it back.
                if (state.element.common().isDeleted)
                    return std::nullopt;
                return state.element;
            }
    const std::optional<std::size_t> position = committedPosition(id, std::nullopt);
    if (!position || snapshot_.elements[*position].common().isDeleted)
        return std::nullopt;
    return snapshot_.elements[*position];
}

namespace {

// Only a live arrow with a bound end can have anchors, a stub or terminals.
bool mayHaveBoundEnd(const Element& element) {
    const LinearElement* line = element.kind().asLinear();
    return line != nullptr && ArrowBindingLink::isArrow(element) &&
           (line->startBinding() || line->endBinding());
}

} // namespace

// Outlines the target the arrow end would bind to and marks its anchor. The target is looked up
// live by id, so the hint follows a preview that moves it, and goes when the target is deleted or
// a point does not map to the view.
std::optional<ArrowBindingHint> CanvasProjection::computeHint(const ViewportTransform& transform) const {
    if (!arrowTargetState_)
        return std::nullopt;
    const std::optional<Element> target = liveState(arrowTargetState_->target);
    if (!target)
        return std::nullopt;
    std::optional<SelectionTrace> trace = SelectionTrace::make(*target, std::nullopt, transform);
    if (!trace)
        return std::nullopt;
    // The fixed point is kept relative to the target, so it is turned into a scene point first and
    // a view point after.
    const std::optional<Point> anchor = ArrowBindingGeometry::point(arrowTargetState_->fixedPoint, *target);
    if (!anchor)
        return std::nullopt;
    const std::optional<Point> viewAnchor = transform.sceneToView(*anchor);
    if (!viewAnchor)
        return std::nullopt;
    return ArrowBindingHint{trace->viewPaths(), *viewAnchor, arrowTargetState_->isPrecise};
}

CanvasProjection::Overlays CanvasProjection::computeOverlays() const {
    const ViewportTransform frame = transform();
    const std::optional<EditorSelection> edited = withoutEditedElement();
    // Refers either to the local copy or to the member, so the copy must stay in scope for as long
    // as this and the ids taken from it are used.
    const EditorSelection& effective = edited ? *edited : selection_;
    const IDs& selected = effective.ids();
    Overlays overlays;
    // The live selected elements once for both, found through the committed index and the preview.
    // The same until the scene, the preview, the selection or the edited element changes: a pan or zoom
    // with thousands selected does not look them up again.
    if (!selectedStates_)
        selectedStates_ = liveSelectedStates(selected);
    const std::vector<Element>& selectedStates = *selectedStates_;
    const PreviewLinkage live = livePreview();
    overlays.selectionPresentation =
        SelectionPresentation::make(selected, selectedStates, preview_, frame, activeLabelOverrides_,
                                    committedBoundLabel(), &traceCache_);
    overlays.handleLayout = SelectionHandleLayout::make(effective, selectedStates, live, frame);
    overlays.focusedGroupFrame =
        FocusedGroupFrame::forFocusedGroup(selection_.focusedGroup(), snapshot_, preview_, frame);
    overlays.arrowBindingHint = computeHint(frame);
    // Only a single selected arrow with a bound end has a stub: anything else never reads the live scene.
    // The selected live state is the one the stub would read.
    if (selected.size() == 1 && selectedStates.size() == 1 && mayHaveBoundEnd(selectedStates.front()))
        overlays.arrowBindingStub = ArrowBindingStub::forSelection(live, selected, frame, arrowTargetState_);
    return overlays;
}

void CanvasProjection::storeOverlays(Overlays overlays) {
    selectionPresentation_ = std::move(overlays.selectionPresentation);
    handleLayout_ = std::move(overlays.handleLayout);
    focusedGroupFrame_ = std::move(overlays.focusedGroupFrame);
    arrowBindingHint_ = std::move(overlays.arrowBindingHint);
    arrowBindingStub_ = std::move(overlays.arrowBindingStub);
}

bool CanvasProjection::holdsOverlays(const Overlays& overlays) const {
    return overlays.selectionPresentation == selectionPresentation_ &&
           overlays.handleLayout == handleLayout_ && overlays.focusedGroupFrame == focusedGroupFrame_ &&
           overlays.arrowBindingHint == arrowBindingHint_ && overlays.arrowBindingStub == arrowBindingStub_;
}

// Stores the overlays without comparing, for callers that advance the interaction counter in any
// case. Changes that may leave the overlays as they were go through refreshOverlays.
void CanvasProjection::rebuildOverlays() {
    storeOverlays(computeOverlays());
}

// The interaction counter advances only if an overlay really differs, so an event that does not
// touch the selection leaves that layer's drawing valid.
void CanvasProjection::refreshOverlays() {
    Overlays overlays = computeOverlays();
    if (holdsOverlays(overlays))
        return;
    storeOverlays(std::move(overlays));
    interactionGeneration_ = advanced(interactionGeneration_);
}

// Where the id stands in the snapshot held here. The hint is tried first and accepted only if that
// very element is there: a hint of 3 for an element now at 5 fails the id check and the store is
// asked.
std::optional<std::size_t> CanvasProjection::committedPosition(const ElementID& id,
                                                               std::optional<std::int64_t> hint) const {
    if (hint && *hint >= 0 && static_cast<std::size_t>(*hint) < snapshot_.elements.size() &&
        snapshot_.elements[static_cast<std::size_t>(*hint)].id() == id)
        return static_cast<std::size_t>(*hint);
    // The store's scene is the snapshot the projection last took from it: its index answers.
    const std::optional<std::size_t> position = store_->committedPosition(id);
    // The store may already hold a newer scene than this snapshot, so its answer is checked in the
    // same way. A position that does not match gives nothing, not another element.
    if (position && *position < snapshot_.elements.size() && snapshot_.elements[*position].id() == id)
        return position;
    return std::nullopt;
}

// The rule of suppressedCommittedIDs over the committed scene, without indexing the scene while every
// preview state stands at its committed element's position.
CanvasProjection::IDs CanvasProjection::computeSuppression() {
    IDs suppressed;
    // Previewed elements without a committed position are new and are left out, as there is
    // nothing to hide for them.
    if (preview_)
        for (const ElementState& state : preview_->states)
            if (committedPosition(state.element.id(), state.position))
                suppressed.insert(state.element.id());
    if (activeTextEditID_ && committedPosition(*activeTextEditID_, std::nullopt))
        suppressed.insert(*activeTextEditID_);
    return suppressed;
}

const SceneLinkage& CanvasProjection::committedLinkage() const {
    return store_->committedLinkage();
}

PreviewLinkage CanvasProjection::livePreview() const {
    // The committed linkage is handed over as a function, not a value. It captures this, so the
    // result must not outlive the projection.
    return PreviewLinkage([this]() -> const SceneLinkage& { return committedLinkage(); }, preview_);
}

CommittedBoundLabel CanvasProjection::committedBoundLabel() const {
    // Captures this as well, so it is for use during a computation and not for keeping.
    return
        [this](const Element& container) { return BoundTextLink::boundText(container, committedLinkage()); };
}

// A drag previews the same elements from one move to the next, so the set usually changes at its
// start and end only, and the static counter stays put in between.
void CanvasProjection::refreshSuppression() {
    IDs suppressed = computeSuppression();
    if (suppressed == suppressedCommittedIDs_)
        return;
    suppressedCommittedIDs_ = std::move(suppressed);
    staticGeneration_ = advanced(staticGeneration_);
}

void CanvasProjection::changed() {
    if (onChange)
        onChange();
}

void CanvasProjection::handleStoreEvent(const EditorStoreEvent& event) {
    switch (event.kind()) {
    case EditorStoreEventKind::committedSceneChanged: {
        // The cached states were looked up in the old scene and preview, so they must go before
        // the overlays are computed again.
        selectedStates_.reset();
        // Read before the preview is replaced; comparing it with the state afterwards shows that
        // this event ended the preview.
        const bool previewed = hasPreviewStates();
        snapshot_ = store_->snapshot();
        preview_ = store_->gesturePreview();
        // Set directly, not through refreshSuppression: the static counter advances here whether
        // or not the set of hidden ids changed.
        suppressedCommittedIDs_ = computeSuppression();
        staticGeneration_ = advanced(staticGeneration_);
        refreshOverlays();
        // Overlays shown at a preview's rounded offset are drawn again where they stand once it ends.
        if (previewed && !hasPreviewStates())
            interactionGeneration_ = advanced(interactionGeneration_);
        changed();
        return;
    }
    case EditorStoreEventKind::gesturePreviewChanged: {
        selectedStates_.reset();
        const bool previewed = hasPreviewStates();
        preview_ = store_->gesturePreview();
        // Advances for each preview event, even if the new preview equals the old one.
        draftGeneration_ = advanced(draftGeneration_);
        // The static layer is touched only if the preview hides or frees other committed elements
        // than before.
        refreshSuppression();
        refreshOverlays();
        if (previewed && !hasPreviewStates())
            interactionGeneration_ = advanced(interactionGeneration_);
        changed();
        return;
    }
    // Neither event changes the scene or the preview held here, so no counter moves and no
    // callback is made.
    case EditorStoreEventKind::durableDocumentChanged:
    case EditorStoreEventKind::historyChanged:
        return;
    case EditorStoreEventKind::historyReset:
        // Only the counter moves; the change callback is not called for this event.
        cacheResetGeneration_ = advanced(cacheResetGeneration_);
        return;
    }
}

// The mapping to the view is part of each layer, so all three counters advance, without a check
// for an equal viewport. The cached selected states remain, since they are elements in scene terms
// and a pan or zoom does not alter them.
void CanvasProjection::handleViewportChange(const Viewport& viewport) {
    viewport_ = viewport;
    rebuildOverlays();
    staticGeneration_ = advanced(staticGeneration_);
    draftGeneration_ = advanced(draftGeneration_);
    interactionGeneration_ = advanced(interactionGeneration_);
    changed();
}

void CanvasProjection::updateMetrics(const CanvasMetrics& metrics) {
    if (metrics == metrics_)
        return;
    // Bounds and backing scale enter the same mapping as the viewport, so the steps are the same,
    // but equal metrics are ignored above.
    metrics_ = metrics;
    rebuildOverlays();
    staticGeneration_ = advanced(staticGeneration_);
    draftGeneration_ = advanced(draftGeneration_);
    interactionGeneration_ = advanced(interactionGeneration_);
    changed();
}

void CanvasProjection::handleSelectionChange(const EditorSelection& selection) {
    if (selection == selection_)
        return;
    selection_ = selection;
    // Must precede the rebuild, which would otherwise reuse the elements of the former selection.
    // The static and draft layers do not depend on the selection and keep their counters.
    selectedStates_.reset();
    rebuildOverlays();
    interactionGeneration_ = advanced(interactionGeneration_);
    changed();
}

void CanvasProjection::handleGridVisibilityChange(bool isVisible) {
    if (isVisible == isGridVisible_)
        return;
    isGridVisible_ = isVisible;
    // Only the static counter advances, and no overlay is computed again, as none of them reads
    // the grid flag.
    staticGeneration_ = advanced(staticGeneration_);
    changed();
}

void CanvasProjection::handleTextEditChange(const std::optional<ElementID>& editedID) {
    if (editedID == activeTextEditID_)
        return;
    activeTextEditID_ = editedID;
    // The cache holds the selection without the edited text, so starting or ending an edit changes
    // what belongs in it.
    selectedStates_.reset();
    // Hides the committed drawing of the text now being edited and frees the one edited before.
    // The overlays follow, as an edited text in the selection has no handles of its own.
    refreshSuppression();
    refreshOverlays();
    changed();
}

void CanvasProjection::setMarquee(const std::optional<MarqueeSelection>& marquee) {
    if (marquee == marquee_)
        return;
    marquee_ = marquee;
    interactionGeneration_ = advanced(interactionGeneration_);
    changed();
}

// Recomputes only the hint and the stub, the two overlays that read the target state, so that
// following the pointer does not rebuild the handles and the selection outlines.
void CanvasProjection::setArrowTargetState(const std::optional<ArrowTargetState>& state) {
    if (state == arrowTargetState_)
        return;
    // Stored before anything is computed, because computeHint reads the member. It stays stored
    // even when the hint and stub come out the same and nothing is announced.
    arrowTargetState_ = state;
    const ViewportTransform frame = transform();
    std::optional<ArrowBindingHint> hint = computeHint(frame);
    const std::optional<EditorSelection> edited = withoutEditedElement();
    const IDs& selected = (edited ? *edited : selection_).ids();
    // Stays empty unless exactly one live arrow with a bound end is selected; an earlier stub then
    // counts as a difference and is cleared.
    std::optional<ArrowBindingStub> stub;
    if (selected.size() == 1) {
        const std::vector<Element> selectedStates = liveSelectedStates(selected);
        if (selectedStates.size() == 1 && mayHaveBoundEnd(selectedStates.front()))
            stub = ArrowBindingStub::forSelection(livePreview(), selected, frame, arrowTargetState_);
    }
    if (hint == arrowBindingHint_ && stub == arrowBindingStub_)
        return;
    arrowBindingHint_ = std::move(hint);
    arrowBindingStub_ = std::move(stub);
    interactionGeneration_ = advanced(interactionGeneration_);
    changed();
}

void CanvasProjection::setActiveLabelOverride(const std::optional<Element>& text,
                                              const std::optional<ElementID>& containerID) {
    // Holds one entry at most, from the container to the label in its current state. A missing or
    // deleted text, or no container, gives an empty map, which removes the earlier override.
    BoundLabelMap overrides;
    if (text && containerID && !text->common().isDeleted)
        overrides.emplace(*containerID, BoundLabelReference::forLabel(*text));
    if (overrides == activeLabelOverrides_)
        return;
    activeLabelOverrides_ = std::move(overrides);
    // Advances even if the overlays turn out equal; the interaction counter is left to the
    // comparison in refreshOverlays.
    staticGeneration_ = advanced(staticGeneration_);
    refreshOverlays();
    changed();
}

void CanvasProjection::applyActiveTransformAffordance(
    const std::optional<ActiveTransformAffordance>& affordance) {
    if (affordance == activeTransformAffordance_)
        return;
    // Only remembered and announced: the overlays do not read it, so the interaction counter is
    // all that has to move.
    activeTransformAffordance_ = affordance;
    interactionGeneration_ = advanced(interactionGeneration_);
    changed();
}

// For a caller whose draft drawing changed while the values held here did not: the counter moves
// without any comparison.
void CanvasProjection::invalidateDraftLayer() {
    draftGeneration_ = advanced(draftGeneration_);
    changed();
}

// The same for the interaction layer; the stored overlays are kept as they are.
void CanvasProjection::invalidateInteractionLayer() {
    interactionGeneration_ = advanced(interactionGeneration_);
    changed();
}

} // namespace vantiro
