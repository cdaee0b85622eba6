/*
 * Drafts the drag of a selection, either moving existing elements or placing planned copies;
 * content_ holds one list or the other, and most methods branch on which. Each draft turns the
 * pointer's movement into one displacement, snapped through the anchor, and applies it to the
 * unchanged baselines or templates. Moved arrows then have their bindings checked against the
 * snapshot, using the bound targets resolved once in the constructor.
 */
#include "DrawEditor/SelectTool/SelectionTranslationDraftProvider.hpp"

#include "DrawEditor/Gestures/ArrowTargetResolver.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/Element/Edits/LinearEdits.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingGeometry.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingLink.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "Platform/Expected.hpp"

#include <cmath>

namespace vantiro {

namespace {
bool isArrow(const Element& element) {
    const LinearElement* linear = element.kind().asLinear();
    return linear != nullptr && linear->type() == LinearElementType::arrow;
}
} // namespace

// Resolves what each moved arrow is bound to up front, since the snapshot does not change during
// the drag. arrowEnds_ runs parallel to the states, with an empty entry for anything but an arrow.
// For copies it stays empty altogether.
SelectionTranslationDraftProvider::SelectionTranslationDraftProvider(
    std::string label, Content content, ElementProviders providers, std::optional<SelectionSnapAnchor> anchor,
    GridSnapContext snapContext, std::optional<SceneSnapshot> snapshot,
    std::unordered_set<ElementID> draggedIDs)
    : label_(std::move(label)), content_(std::move(content)), providers_(std::move(providers)),
      anchor_(std::move(anchor)), snapContext_(std::move(snapContext)), snapshot_(std::move(snapshot)),
      draggedIDs_(std::move(draggedIDs)) {
    // Reads the member, as the content parameter has already been moved from.
    const auto* states = std::get_if<std::vector<ElementState>>(&content_);
    if (states == nullptr || !snapshot_)
        return;
    std::optional<SnapshotLinkage> linkage;
    arrowEnds_.resize(states->size());
    for (std::size_t index = 0; index < states->size(); ++index) {
        const Element& element = (*states)[index].element;
        if (!isArrow(element))
            continue;
        // The linkage is built when the first arrow turns up and shared by the rest, so a
        // selection without arrows never pays for it.
        if (!linkage)
            linkage.emplace(*snapshot_);
        arrowEnds_[index] =
            ArrowEnds{{ArrowBindingLink::boundTarget(element, LinearEndpoint::start, *linkage),
                       ArrowBindingLink::boundTarget(element, LinearEndpoint::end, *linkage)}};
    }
}

SelectionTranslationDraftProvider
SelectionTranslationDraftProvider::move(std::vector<ElementState> states, ElementProviders providers,
                                        std::optional<SelectionSnapAnchor> anchor,
                                        GridSnapContext snapContext, SceneSnapshot snapshot) {
    // The ids are collected before the states are moved away. They later tell whether a bound
    // target travels with its arrow.
    std::unordered_set<ElementID> dragged;
    dragged.reserve(states.size());
    for (const ElementState& state : states)
        dragged.insert(state.element.id());
    return SelectionTranslationDraftProvider("Move", std::move(states), std::move(providers),
                                             std::move(anchor), std::move(snapContext), std::move(snapshot),
                                             std::move(dragged));
}

// Passes no snapshot and no dragged ids, so the copies' bindings are not tested during the drag;
// they stay as planned.
SelectionTranslationDraftProvider SelectionTranslationDraftProvider::duplicate(
    std::vector<PlannedElementCopy> copies, ElementProviders providers,
    std::optional<SelectionSnapAnchor> anchor, GridSnapContext snapContext) {
    return SelectionTranslationDraftProvider("Duplicate", std::move(copies), std::move(providers),
                                             std::move(anchor), std::move(snapContext), std::nullopt, {});
}

std::vector<ElementID> SelectionTranslationDraftProvider::contentIDs() const {
    std::vector<ElementID> ids;
    if (const auto* states = std::get_if<std::vector<ElementState>>(&content_)) {
        ids.reserve(states->size());
        for (const ElementState& state : *states)
            ids.push_back(state.element.id());
    } else {
        const auto& copies = std::get<std::vector<PlannedElementCopy>>(content_);
        ids.reserve(copies.size());
        for (const PlannedElementCopy& copy : copies)
            ids.push_back(copy.copyTemplate.id);
    }
    return ids;
}

// Moved elements are declared as existing, while copies are insertions, because they are not in
// the scene when the drag starts.
std::vector<GestureTarget> SelectionTranslationDraftProvider::targets() const {
    std::vector<GestureTarget> targets;
    if (const auto* states = std::get_if<std::vector<ElementState>>(&content_)) {
        targets.reserve(states->size());
        for (const ElementState& state : *states)
            targets.push_back(GestureTarget::existing(state.element.id()));
    } else {
        const auto& copies = std::get<std::vector<PlannedElementCopy>>(content_);
        targets.reserve(copies.size());
        for (const PlannedElementCopy& copy : copies)
            targets.push_back(GestureTarget::insertion(copy.copyTemplate.id));
    }
    return targets;
}

// Snaps the anchor's destination, not the pointer, and returns how far the anchor really travels.
// With an anchor at (13, 7), a movement of (10, 0) and a grid of 20, the anchor would reach (23,
// 7), snaps to (20, 0) and gives a displacement of (7, -7) for the whole selection.
std::expected<Vector, GestureDraftError>
SelectionTranslationDraftProvider::displacement(GestureModifiers modifiers, Point origin,
                                                Point current) const {
    const std::optional<Vector> raw = current.vectorFrom(origin);
    if (!raw)
        return std::unexpected(SelectionTranslationError::invalidDisplacement);
    if (!anchor_)
        return *raw;
    const std::optional<Point> moved = anchor_->scenePoint.offset(*raw);
    if (!moved)
        return std::unexpected(SelectionTranslationError::invalidDisplacement);
    Point snapped = *moved;
    // Command skips the grid, and the displacement is then the raw movement again.
    if (!modifiers.contains(GestureModifiers::command()))
        snapped = VANTIRO_TRY(snapContext_.snapped(*moved));
    const std::optional<Vector> result = snapped.vectorFrom(anchor_->scenePoint);
    if (!result)
        return std::unexpected(SelectionTranslationError::invalidDisplacement);
    return *result;
}

// Decides whether one end of a moved arrow stays bound. The result is the same binding or nullopt,
// never a new target, so dragging an arrow onto another shape does not bind it there.
std::optional<ElementBinding>
SelectionTranslationDraftProvider::retainedBinding(const std::optional<ElementBinding>& binding,
                                                   const std::optional<Element>& target,
                                                   Vector displacement) const {
    if (!binding)
        return std::nullopt;
    // With no target to test, a target dragged along with the arrow, or a binding without a fixed
    // point, the binding is kept as it is.
    if (!target || draggedIDs_.contains(target->id()) || !binding->fixedPoint || !snapshot_)
        return binding;
    const std::optional<Point> anchor = ArrowBindingGeometry::point(*binding->fixedPoint, *target);
    if (!anchor)
        return binding;
    // The point tested lies half the displacement away from the bound point. For a bound point at
    // (100, 50) and a drag of (40, 0), that is (120, 50), so the end lets go only when the drag is
    // about twice as long as the way out of the target's bindable area.
    const std::optional<Vector> half = displacement.scaled(Scalar::constant(0.5));
    const std::optional<Point> shifted = half ? anchor->offset(*half) : std::nullopt;
    if (!shifted)
        return binding;
    const std::optional<Element> hit = ArrowTargetResolver::bindableTarget(*shifted, *snapshot_);
    // Another bindable element found at that point counts as a miss, even if the old target lies
    // there too.
    if (hit && hit->id() == target->id())
        return binding;
    return std::nullopt;
}

std::expected<Element, GestureDraftError>
SelectionTranslationDraftProvider::rebindingArrow(const Element& moved, const ArrowEnds& ends,
                                                  Vector displacement) const {
    const LinearElement* linear = moved.kind().asLinear();
    if (linear == nullptr)
        return moved;
    std::optional<ElementBinding> start =
        retainedBinding(linear->startBinding(), ends.targets[0], displacement);
    std::optional<ElementBinding> end = retainedBinding(linear->endBinding(), ends.targets[1], displacement);
    // Nothing changed at either end, so the moved arrow is returned without a second edit.
    if (start == linear->startBinding() && end == linear->endBinding())
        return moved;
    return VANTIRO_TRY(ElementEdits::replacingBindings(moved, std::move(start), std::move(end), providers_));
}

// Works from the baselines and the full displacement in each call, so a binding dropped far out
// returns when the pointer comes back. The first element that fails ends the draft with its error,
// and no partial list is returned.
std::expected<std::vector<ElementState>, GestureDraftError>
SelectionTranslationDraftProvider::draft(Point origin, Point current, GestureModifiers modifiers, double) {
    const Vector delta = VANTIRO_TRY(displacement(modifiers, origin, current));
    std::vector<ElementState> states;
    if (const auto* baselines = std::get_if<std::vector<ElementState>>(&content_)) {
        states.reserve(baselines->size());
        for (std::size_t index = 0; index < baselines->size(); ++index) {
            const ElementState& baseline = (*baselines)[index];
            Element moved = VANTIRO_TRY(ElementEdits::translated(baseline.element, delta, providers_));
            // The size check covers a move without a snapshot, for which arrowEnds_ was never
            // filled.
            if (index < arrowEnds_.size() && arrowEnds_[index])
                moved = VANTIRO_TRY(rebindingArrow(moved, *arrowEnds_[index], delta));
            states.push_back(ElementState{std::move(moved), baseline.position});
        }
        return states;
    }
    const auto& copies = std::get<std::vector<PlannedElementCopy>>(content_);
    states.reserve(copies.size());
    // The template builds each copy at the displacement, so no separate translate step follows.
    // The copy keeps its planned position.
    for (const PlannedElementCopy& copy : copies)
        states.push_back(ElementState{VANTIRO_TRY(copy.copyTemplate.element(delta)), copy.position});
    return states;
}

} // namespace vantiro
