// The selection gesture's transform builders: each turns what the press captured into the draft provider
// of one transform and hands it to the durable gesture, or refuses silently.
#include "DrawEditor/Actions/SelectedElements.hpp"
#include "DrawEditor/Actions/SelectionEditPlanner.hpp"
#include "DrawEditor/Handles/SelectionBoxHandleLayout.hpp"
#include "DrawEditor/SelectTool/LinearEndpointDraftProvider.hpp"
#include "DrawEditor/SelectTool/MultiSelectionResizeDraftProvider.hpp"
#include "DrawEditor/SelectTool/MultiSelectionRotationDraftProvider.hpp"
#include "DrawEditor/SelectTool/SelectionGestureSession.hpp"
#include "DrawEditor/SelectTool/SelectionResizeDraftProvider.hpp"
#include "DrawEditor/SelectTool/SelectionRotationDraftProvider.hpp"
#include "DrawEditor/SelectTool/SelectionTranslationDraftProvider.hpp"
#include "DrawEditor/Session/EditorSession.hpp"

namespace vantiro {

// Checks more than it reads: a returned state also guarantees that transform_, durableGesture_,
// capturedSnapshot_, capturedTransform_ and originViewPoint_ are set, so the single-element
// builders dereference them without checking again. The element comes from the snapshot captured
// at the press, not from the current scene.
std::optional<ElementState> SelectionGestureSession::pressedElementState() const {
    if (!transform_ || !durableGesture_ || !capturedSnapshot_ || !capturedTransform_ || !originViewPoint_ ||
        !pressedElementID_)
        return std::nullopt;
    std::vector<ElementState> states = elementsWithIDs(*capturedSnapshot_, {*pressedElementID_});
    if (states.empty())
        return std::nullopt;
    return std::move(states.front());
}

// The caller must have checked durableGesture_, originViewPoint_ and capturedTransform_, which are
// dereferenced here unchecked. The provider's ownership passes to the durable gesture. The
// session's own state is set first, so it is already in place while begin runs.
void SelectionGestureSession::beginDurable(std::unique_ptr<GestureDraftProvider> provider,
                                           GestureModifiers modifiers) {
    isTransforming_ = true;
    liveModifiers_ = modifiers;
    durableGesture_->begin(std::move(provider), *originViewPoint_, *capturedTransform_, modifiers,
                           liveTimestamp_);
}

bool SelectionGestureSession::startResize(GestureModifiers modifiers) {
    const std::optional<SelectionBoxHandleKind> kind =
        pressedHandle_ ? pressedHandle_->boxKind() : std::nullopt;
    std::optional<ElementState> state = pressedElementState();
    if (!kind || !state || !SelectionBoxHandleLayout::supportsBoxHandles(state->element))
        return false;
    // The label must be looked up before the state is moved into the provider below. An element
    // without a label passes nullopt.
    std::optional<ElementState> label =
        SelectionTransformSupport::boundLabelState(state->element, *capturedSnapshot_);
    std::unique_ptr<SelectionResizeDraftProvider> provider =
        SelectionResizeDraftProvider::make(std::move(*state), std::move(label), *kind, transform_->providers,
                                           transform_->engine, capturedGridSnapContext_);
    if (!provider)
        return false;
    // Flags are set only once a provider exists, so a refused resize leaves the session unchanged.
    isResizing_ = true;
    // A non-owning pointer, taken before the unique_ptr is moved away. It is valid only as long as
    // the durable gesture keeps the provider alive.
    resizeProvider_ = provider.get();
    beginDurable(std::move(provider), modifiers);
    return true;
}

// Makes its own checks instead of calling pressedElementState, because a group handle belongs to a
// set of elements and needs no pressed element.
bool SelectionGestureSession::startGroupResize(GestureModifiers modifiers) {
    const std::optional<SelectionBoxHandleKind> kind =
        pressedHandle_ ? pressedHandle_->boxKind() : std::nullopt;
    if (!transform_ || !durableGesture_ || !capturedSnapshot_ || !capturedTransform_ || !originViewPoint_ ||
        !kind || !pressedHandleTarget_ || !capturedHandleLayout_)
        return false;
    std::optional<std::vector<ElementState>> baselines =
        SelectionTransformSupport::groupBaselines(*pressedHandleTarget_, *capturedSnapshot_);
    if (!baselines)
        return false;
    // Collects the labels while the baselines are still intact, since the baselines are moved into
    // the provider next. Containers without a label add nothing, so the two lists do not match
    // index by index.
    std::vector<ElementState> labels;
    for (const ElementState& baseline : *baselines)
        if (std::optional<ElementState> label =
                SelectionTransformSupport::boundLabelState(baseline.element, *capturedSnapshot_))
            labels.push_back(std::move(*label));
    // The frame being resized is the handle box as laid out at the press, so it is the same box
    // the user grabbed.
    std::unique_ptr<MultiSelectionResizeDraftProvider> provider = MultiSelectionResizeDraftProvider::make(
        std::move(*baselines), labels, capturedHandleLayout_->geometry, *kind, transform_->providers,
        transform_->engine, capturedGridSnapContext_);
    if (!provider)
        return false;
    isResizing_ = true;
    groupResizeProvider_ = provider.get();
    beginDurable(std::move(provider), modifiers);
    return true;
}

// Does not look at the handle kind, so the caller must already know that a rotation handle was
// pressed. Whether the element may turn is decided by the provider's make, whose null result
// becomes a refusal here.
bool SelectionGestureSession::startRotation(GestureModifiers modifiers) {
    std::optional<ElementState> state = pressedElementState();
    if (!state)
        return false;
    std::unique_ptr<SelectionRotationDraftProvider> provider =
        SelectionRotationDraftProvider::make(std::move(*state), transform_->providers);
    if (!provider)
        return false;
    isRotating_ = true;
    beginDurable(std::move(provider), modifiers);
    return true;
}

bool SelectionGestureSession::startGroupRotation(GestureModifiers modifiers) {
    if (!transform_ || !durableGesture_ || !capturedSnapshot_ || !capturedTransform_ || !originViewPoint_ ||
        !pressedHandleTarget_ || !capturedHandleLayout_)
        return false;
    // The pivot is the centre of the captured handle box, not of any one element, so the whole
    // group turns about one point that stays put during the drag.
    const std::optional<Point> center = capturedHandleLayout_->geometry.frame.center();
    if (!center)
        return false;
    std::optional<std::vector<ElementState>> baselines =
        SelectionTransformSupport::groupBaselines(*pressedHandleTarget_, *capturedSnapshot_);
    if (!baselines)
        return false;
    std::unique_ptr<MultiSelectionRotationDraftProvider> provider =
        MultiSelectionRotationDraftProvider::make(std::move(*baselines), *center, transform_->providers);
    if (!provider)
        return false;
    isRotating_ = true;
    beginDurable(std::move(provider), modifiers);
    return true;
}

bool SelectionGestureSession::startEndpointEdit(GestureModifiers modifiers) {
    const std::optional<LinearEndpoint> endpoint =
        pressedHandle_ ? pressedHandle_->linearEndpoint() : std::nullopt;
    // Stays const and is not handed over: the provider gets the element's id and finds the element
    // in the snapshot it is also given.
    const std::optional<ElementState> state = pressedElementState();
    if (!endpoint || !state)
        return false;
    // Only a line or arrow with exactly two points qualifies, so one with a bend in it, say three
    // points, is refused.
    const LinearElement* linear = state->element.kind().asLinear();
    if (linear == nullptr || linear->points().size() != 2)
        return false;
    // Only arrows get a binding context; for a plain line the provider receives nullopt.
    std::optional<ArrowBindingDraftContext> binding;
    if (linear->type() == LinearElementType::arrow)
        binding = ArrowBindingDraftContext{*capturedSnapshot_, *capturedTransform_};
    std::unique_ptr<LinearEndpointDraftProvider> provider = LinearEndpointDraftProvider::make(
        state->element.id(), *endpoint, *capturedSnapshot_, transform_->providers, transform_->engine,
        capturedGridSnapContext_, std::move(binding));
    if (!provider)
        return false;
    isEditingEndpoint_ = true;
    beginDurable(std::move(provider), modifiers);
    return true;
}

// Returns nothing, so a refusal shows only in that no gesture begins. Every early return comes
// before the session's state is changed.
void SelectionGestureSession::startTranslation(GestureModifiers modifiers) {
    if (!transform_ || !durableGesture_ || !capturedSnapshot_ || !capturedTransform_ || !originViewPoint_ ||
        !originScenePoint_ || !pressedElementID_)
        return;
    std::vector<ElementState> selected = elementsWithIDs(*capturedSnapshot_, session_.selectedIDs());
    // The drag goes ahead only if the pressed element is itself among the selected elements found
    // in the snapshot; otherwise the pointer would move things it did not press.
    bool holdsPressed = false;
    for (const ElementState& state : selected)
        holdsPressed = holdsPressed || state.element.id() == *pressedElementID_;
    if (!holdsPressed)
        return;
    // Must run before selected is moved into the provider. The pressed element is preferred, so it
    // wins when another selected element has a point at the same distance.
    std::optional<SelectionSnapAnchor> anchor =
        SelectionSnapAnchor::resolve(selected, pressedElementID_, *originScenePoint_);
    // With the grid on, a missing anchor would leave nothing to snap, so the move is refused. With
    // the grid off, the provider simply follows the pointer's raw movement.
    if (!capturedGridSnapContext_.isDisabled() && !anchor)
        return;
    // Option is read once, when the drag starts, and picks the provider. Changing it later in the
    // drag does not turn a move into a duplicate here.
    const bool duplicating = modifiers.contains(GestureModifiers::option());
    std::optional<SelectionTranslationDraftProvider> provider;
    EditorSelection::IDs copiesSelected;
    if (duplicating) {
        // Labels are never selected, so the copies take their containers' labels with them and keep
        // their links, groups and order as the Duplicate command's copies do; the drag moves them.
        const std::vector<ElementState> sources = elementsWithIDs(
            *capturedSnapshot_, addingBoundLabels(session_.selectedIDs(), *capturedSnapshot_));
        // Planned with a zero offset, so the copies start exactly on their sources; the provider
        // adds the drag's displacement in each draft.
        auto planned = SelectionEditPlanner::planGraphCopies(sources, *capturedSnapshot_,
                                                             transform_->providers, Vector::zero());
        if (!planned)
            return;
        std::vector<PlannedElementCopy> copies;
        copies.reserve(planned->size());
        for (PlannedGraphCopy& copy : *planned) {
            // The template needs an order index, so one copy without it cancels the whole
            // duplication instead of dropping that copy.
            if (!copy.element.common().index)
                return;
            // A braced list is evaluated from left to right, so the id and the index are read
            // before the element is moved from.
            ElementCopyTemplate copyTemplate{copy.sourceID, copy.element.id(), *copy.element.common().index,
                                             std::move(copy.element)};
            copies.push_back(PlannedElementCopy{std::move(copyTemplate), copy.position});
        }
        // All ids are gathered before the selection is built, because a label's container may come
        // later in the list than the label.
        EditorSelection::IDs copyIDs;
        for (const PlannedElementCopy& copy : copies)
            copyIDs.insert(copy.copyTemplate.id);
        // Leaves out a text whose container is copied along with it. Copying a box and its label
        // gives two copies but selects only the box; a text with no container, or with one that
        // was not copied, is selected itself.
        for (const PlannedElementCopy& copy : copies) {
            const TextElement* text = copy.copyTemplate.base.kind().asText();
            if (text == nullptr || !text->containerID() || !copyIDs.contains(*text->containerID()))
                copiesSelected.insert(copy.copyTemplate.id);
        }
        provider = SelectionTranslationDraftProvider::duplicate(std::move(copies), transform_->providers,
                                                                std::move(anchor), capturedGridSnapContext_);
    } else {
        provider = SelectionTranslationDraftProvider::move(std::move(selected), transform_->providers,
                                                           std::move(anchor), capturedGridSnapContext_,
                                                           *capturedSnapshot_);
    }
    // Set only after planning has succeeded, so a failed plan does not leave the session marked as
    // duplicating.
    isDuplicating_ = duplicating;
    latchedModifiers_ = modifiers;
    // Both branches above fill the optional, so it can be dereferenced without a check.
    beginDurable(std::make_unique<SelectionTranslationDraftProvider>(std::move(*provider)), modifiers);
    // The selection switches from the sources to their copies only after the gesture has begun.
    if (duplicating)
        applySelection(std::move(copiesSelected));
}

} // namespace vantiro
