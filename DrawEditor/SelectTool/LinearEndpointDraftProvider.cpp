/*
 * Turns the pointer's movement since the press into new states for a line or arrow and its label.
 * make collects the baseline, both endpoints, the label and the other end's binding from one
 * snapshot. draft then resolves the target under the pointer, snaps to the grid or to an angle,
 * replaces the bindings, moves the endpoints and hands the result to statesWithLabel. Geometry is
 * computed from the baseline each time, so rounding does not build up over a drag. The resolver
 * does carry over from one draft to the next, so drafts have to be requested in the order of the
 * pointer's events.
 */
#include "DrawEditor/SelectTool/LinearEndpointDraftProvider.hpp"

#include "DrawEditor/BoundText/BoundTextEdit.hpp"
#include "DrawEditor/DraftProviders/LinearDraftProvider.hpp"
#include "DrawEditor/Handles/LinearEndpointHandleLayout.hpp"
#include "DrawModel/Element/Edits/LinearEdits.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/SnapshotLinkage.hpp"
#include "Platform/Expected.hpp"

namespace vantiro {

namespace {

// The label laid out during a drag takes the given providers, not stamp-keeping ones.
constexpr bool givenStamps = false;

// The position is the element's index in the snapshot's list; it is kept in the ElementState so
// that drafted states return to the same place.
std::optional<ElementState> endpointStateOf(const ElementID& id, const SceneSnapshot& snapshot) {
    std::int64_t position = 0;
    for (const Element& element : snapshot.elements) {
        if (element.id() == id)
            return ElementState{element, position};
        ++position;
    }
    return std::nullopt;
}

// Empty when the sum is not a valid point; draft and snappedDelta report that as unsafeArithmetic,
// resolveTarget as no target.
std::optional<Point> endpointMoved(Point from, Vector by) {
    return Point::make(from.x.value() + by.dx.value(), from.y.value() + by.dy.value());
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order written here.
// resolver_ is declared before oppositeBinding_, so it is seeded from the parameter before that
// parameter is moved from; swapping the two declarations would seed it from a moved-from value.
LinearEndpointDraftProvider::LinearEndpointDraftProvider(
    std::string label, ElementState baseline, LinearEndpoint endpoint, std::optional<ElementState> boundLabel,
    ElementProviders providers, std::shared_ptr<const TextLayoutProducing> engine,
    LinearEndpointEditingResult baselineEndpoints, GridSnapContext snapContext,
    std::optional<ArrowBindingDraftContext> bindingContext, std::optional<ElementBinding> oppositeBinding)
    : label_(std::move(label)), baseline_(std::move(baseline)), endpoint_(endpoint),
      boundLabel_(std::move(boundLabel)), providers_(std::move(providers)), engine_(std::move(engine)),
      baselineEndpoints_(baselineEndpoints), snapContext_(snapContext),
      bindingContext_(std::move(bindingContext)), resolver_(ArrowTargetResolver::seeded(oppositeBinding)),
      oppositeBinding_(std::move(oppositeBinding)) {}

std::unique_ptr<LinearEndpointDraftProvider> LinearEndpointDraftProvider::make(
    const ElementID& elementID, LinearEndpoint endpoint, const SceneSnapshot& snapshot,
    ElementProviders providers, std::shared_ptr<const TextLayoutProducing> engine,
    GridSnapContext snapContext, std::optional<ArrowBindingDraftContext> bindingContext) {
    const std::optional<ElementState> baseline = endpointStateOf(elementID, snapshot);
    // The order of the tests matters: the baseline must be known to exist before its element is
    // examined.
    if (!engine || !baseline || !LinearEndpointHandleLayout::isEndpointEditable(baseline->element))
        return nullptr;
    const std::optional<LinearEndpointEditingResult> start =
        LinearEndpointHandleLayout::dragBaseline(baseline->element, endpoint, &snapshot);
    if (!start)
        return nullptr;
    // The pointer from asLinear() is used without a null check; it relies on isEndpointEditable
    // having accepted the element above.
    const LinearElement& line = *baseline->element.kind().asLinear();
    std::optional<ElementState> boundLabel;
    // A label that is linked but not found in the snapshot's list leaves boundLabel empty, and the
    // line is then dragged as if it had none.
    if (const std::optional<Element> text =
            BoundTextLink::boundText(baseline->element, SnapshotLinkage(snapshot)))
        boundLabel = endpointStateOf(text->id(), snapshot);
    std::string label = line.type() == LinearElementType::arrow ? "Edit Arrow" : "Edit Line";
    // The binding kept is that of the end not being dragged: dragging the start keeps
    // endBinding().
    std::optional<ElementBinding> opposite =
        endpoint == LinearEndpoint::start ? line.endBinding() : line.startBinding();
    return std::make_unique<LinearEndpointDraftProvider>(
        std::move(label), *baseline, endpoint, std::move(boundLabel), std::move(providers), std::move(engine),
        *start, snapContext, std::move(bindingContext), std::move(opposite));
}

// The line comes first and its label second, the same order in which statesWithLabel returns their
// states.
std::vector<GestureTarget> LinearEndpointDraftProvider::targets() const {
    std::vector<GestureTarget> targets{GestureTarget::existing(baseline_.element.id())};
    if (boundLabel_)
        targets.push_back(GestureTarget::existing(boundLabel_->element.id()));
    return targets;
}

// Not a pure query: each call that gets as far as the resolver advances it by one step, so calling
// it twice for one pointer event would count that event twice.
std::optional<ArrowTargetState> LinearEndpointDraftProvider::resolveTarget(Vector delta, double timestamp,
                                                                           GestureModifiers modifiers) {
    if (!bindingContext_)
        return std::nullopt;
    // The target is looked up at the unsnapped position, so grid snapping cannot shift the lookup
    // off the shape under the pointer.
    const std::optional<Point> scenePoint = endpointMoved(baselineEndpoints_.point(endpoint_), delta);
    if (!scenePoint)
        return std::nullopt;
    const std::optional<Point> viewPoint = bindingContext_->transform.sceneToView(*scenePoint);
    if (!viewPoint)
        return std::nullopt;
    ArrowTargetResolution step = resolver_.resolve(*scenePoint, *viewPoint, timestamp, modifiers,
                                                   bindingContext_->snapshot, bindingContext_->transform);
    // The step returns a successor resolver, which has to be stored for the next draft to continue
    // from it. The early returns above leave the old one in place.
    resolver_ = std::move(step.resolver);
    return std::move(step.state);
}

std::optional<ElementBinding> LinearEndpointDraftProvider::resolveBinding(Vector delta, double timestamp,
                                                                          GestureModifiers modifiers) {
    // Overwritten on every call, also with none, so a target from an earlier draft does not stay
    // published once the pointer has left it.
    arrowTargetState_ = resolveTarget(delta, timestamp, modifiers);
    if (!arrowTargetState_)
        return std::nullopt;
    return ArrowBindingDraftContext::binding(*arrowTargetState_);
}

std::expected<Vector, GestureDraftError>
LinearEndpointDraftProvider::snappedDelta(Vector delta, GestureModifiers modifiers, bool isBound) const {
    // A bound end keeps the raw delta, since pulling it to the grid would move it away from where
    // the pointer placed it on the shape.
    if (isBound)
        return delta;
    const Point from = baselineEndpoints_.point(endpoint_);
    std::optional<Point> moved = endpointMoved(from, delta);
    if (!moved)
        return std::unexpected(LinearEndpointEditingError::unsafeArithmetic);
    // The resulting position is snapped, not the delta. An end at x = 13 dragged by 10 reaches 23;
    // if the grid puts that at 20, the returned delta is 7.
    if (!modifiers.contains(GestureModifiers::command()))
        moved = VANTIRO_TRY(snapContext_.snapped(*moved));
    const std::optional<Vector> snapped = moved->vectorFrom(from);
    if (!snapped)
        return std::unexpected(LinearEndpointEditingError::unsafeArithmetic);
    return *snapped;
}

std::expected<std::vector<ElementState>, GestureDraftError>
LinearEndpointDraftProvider::draft(Point origin, Point current, GestureModifiers modifiers,
                                   double timestamp) {
    const std::optional<Vector> pointerDelta = current.vectorFrom(origin);
    if (!pointerDelta)
        return std::unexpected(LinearEndpointEditingError::unsafeArithmetic);
    // The binding has to be known before snapping, because both the grid and the shift step below
    // are skipped for a bound end.
    std::optional<ElementBinding> binding = resolveBinding(*pointerDelta, timestamp, modifiers);
    const Vector delta = VANTIRO_TRY(snappedDelta(*pointerDelta, modifiers, binding.has_value()));
    // The other end comes from the captured baseline, so it stays put however often draft runs.
    const Point fixed = baselineEndpoints_.point(opposite(endpoint_));
    std::optional<Point> moved = endpointMoved(baselineEndpoints_.point(endpoint_), delta);
    if (!moved)
        return std::unexpected(LinearEndpointEditingError::unsafeArithmetic);

    // The angle step runs after the grid step and starts from its result, so with shift held the
    // final point may lie off the grid.
    if (modifiers.contains(GestureModifiers::shift()) && !binding) {
        const std::optional<Vector> segment = moved->vectorFrom(fixed);
        const std::optional<Scalar> length = segment ? segment->length() : std::nullopt;
        if (!length)
            return std::unexpected(LinearEndpointEditingError::unsafeArithmetic);
        // A segment of length zero has no direction to turn, so the dragged end then stays on top
        // of the fixed one.
        if (length->value() != 0.0) {
            const auto turned =
                LinearDraftProvider::snappedVector(segment->dx.value(), segment->dy.value(), length->value());
            if (!turned)
                return std::unexpected(LinearEndpointEditingError::unsafeArithmetic);
            // The turned vector is measured from the fixed end, so it is added to that point and
            // not to the dragged end's baseline.
            moved = Point::make(fixed.x.value() + turned->first, fixed.y.value() + turned->second);
            if (!moved)
                return std::unexpected(LinearEndpointEditingError::unsafeArithmetic);
        }
    }

    // Positions and bindings are passed on in start, end order, so the dragged end has to be
    // sorted back into its slot.
    const bool dragsStart = endpoint_ == LinearEndpoint::start;
    const Point start = dragsStart ? *moved : fixed;
    const Point end = dragsStart ? fixed : *moved;
    const Element& element = baseline_.element;
    // Bindings are replaced before the endpoints move, so movingEndpoints works on an element that
    // already has its new bindings. The dragged end takes this draft's binding, or none, and the
    // other end gets its committed one back.
    const Element rebound =
        VANTIRO_TRY(ElementEdits::replacingBindings(element, dragsStart ? binding : oppositeBinding_,
                                                    dragsStart ? oppositeBinding_ : binding, providers_));
    const Element arrow = VANTIRO_TRY(ElementEdits::movingEndpoints(rebound, start, end, providers_));
    return statesWithLabel(arrow);
}

std::expected<std::vector<ElementState>, GestureDraftError>
LinearEndpointDraftProvider::statesWithLabel(const Element& arrow) const {
    if (!boundLabel_)
        return std::vector<ElementState>{ElementState{arrow, baseline_.position}};
    const Element& label = boundLabel_->element;
    const TextElement* text = label.kind().asText();
    // A label that is not text cannot be laid out, so only the line's state is returned.
    if (text == nullptr)
        return std::vector<ElementState>{ElementState{arrow, baseline_.position}};
    // Lines and arrows never grow for their label, so the anchor does not matter here.
    auto derived =
        BoundTextEdit::layout(label, arrow, text->originalText(), BoundTextResizeAnchor::fixedOrigin,
                              givenStamps, *engine_, providers_);
    if (derived) {
        // The layout may hand back a changed container; without one the moved line is used as it
        // is.
        Element container = derived->container ? std::move(*derived->container) : arrow;
        return std::vector<ElementState>{ElementState{std::move(container), baseline_.position},
                                         ElementState{std::move(derived->element), boundLabel_->position}};
    }
    // The layout's own error is dropped here, but an error from placeLabel ends the draft. When
    // placeLabel gives no element, the label keeps its baseline state.
    const std::optional<Element> placed =
        VANTIRO_TRY(BoundTextRepair::placeLabel(BoundTextRepair::LabelPair{arrow, label}, providers_));
    return std::vector<ElementState>{ElementState{arrow, baseline_.position},
                                     ElementState{placed.value_or(label), boundLabel_->position}};
}

} // namespace vantiro
