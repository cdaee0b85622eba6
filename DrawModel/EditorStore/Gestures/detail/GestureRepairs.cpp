#include "DrawModel/EditorStore/Gestures/detail/GestureRepairs.hpp"

#include "DrawModel/EditorStore/detail/RepairSteps.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingAcquisition.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingRepair.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <utility>

namespace vantiro {

namespace GestureRepairs {

namespace {

using IDSet = std::unordered_set<ElementID>;
using StateIndex = std::unordered_map<ElementID, std::size_t>;

std::optional<std::int64_t> committedPosition(const Context& context, const ElementID& id) {
    const std::optional<std::size_t> position = context.committedScene.position(id);
    if (!position)
        return std::nullopt;
    return static_cast<std::int64_t>(*position);
}

const Element* committedElement(const Context& context, const ElementID& id) {
    const std::optional<std::size_t> position = context.committedScene.position(id);
    if (!position)
        return nullptr;
    return &context.committedScene.snapshot().elements[*position];
}

StateIndex indexOf(const std::vector<ElementState>& states) {
    StateIndex index;
    index.reserve(states.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        index.emplace(states[i].element.id(), i);
    return index;
}

IDSet idsOf(const std::vector<ElementState>& states) {
    IDSet ids;
    ids.reserve(states.size());
    for (const ElementState& state : states)
        ids.insert(state.element.id());
    return ids;
}

IDSet idsOf(const std::vector<ElementChange>& changes) {
    IDSet ids;
    ids.reserve(changes.size());
    for (const ElementChange& change : changes)
        ids.insert(change.id());
    return ids;
}

std::vector<ElementState> statesOf(const StateMap& states) {
    std::vector<ElementState> list;
    list.reserve(states.size());
    for (const auto& entry : states)
        list.push_back(entry.second);
    return list;
}

void sortByID(std::vector<Element>& elements) {
    std::sort(elements.begin(), elements.end(),
              [](const Element& a, const Element& b) { return a.id() < b.id(); });
}

} // namespace

ChangeList::ChangeList(std::vector<ElementChange> changes) : changes_(std::move(changes)) {
    indexByID_.reserve(changes_.size());
    for (std::size_t i = 0; i < changes_.size(); ++i)
        indexByID_.emplace(changes_[i].id(), i);
}

std::expected<void, SceneDeltaError>
ChangeList::put(const ElementID& id, const std::optional<ElementState>& before, ElementState after) {
    const auto found = indexByID_.find(id);
    if (found != indexByID_.end()) {
        ElementChange& change = changes_[found->second];
        change = VANTIRO_TRY(ElementChange::make(id, change.before(), std::move(after)));
        return {};
    }
    ElementChange change = VANTIRO_TRY(ElementChange::make(id, before, std::move(after)));
    indexByID_.emplace(id, changes_.size());
    changes_.push_back(std::move(change));
    return {};
}

ResultingPositions::ResultingPositions(const StateMap& submitted, const Scene& committedScene) {
    std::vector<std::int64_t> taken;
    taken.reserve(submitted.size());
    vacated_.reserve(submitted.size());
    for (const auto& [id, state] : submitted) {
        taken.push_back(state.position);
        if (const std::optional<std::size_t> position = committedScene.position(id))
            vacated_.push_back(static_cast<std::int64_t>(*position));
    }
    std::sort(vacated_.begin(), vacated_.end());
    std::sort(taken.begin(), taken.end());
    // Two states claiming one place fail the application; counted once here, the others still get places.
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    takenShift_.reserve(taken.size());
    for (std::size_t k = 0; k < taken.size(); ++k)
        takenShift_.push_back(taken[k] - static_cast<std::int64_t>(k));
}

std::int64_t ResultingPositions::of(std::int64_t committedPosition) const {
    // The element's rank among the elements that stay where the gesture leaves them...
    const auto vacatedBelow = std::lower_bound(vacated_.begin(), vacated_.end(), committedPosition);
    const std::int64_t rank = committedPosition - (vacatedBelow - vacated_.begin());
    // ...is the rank of its place among the free ones: the k-th taken place t lies before the free place
    // of that rank exactly when t - k <= rank.
    const auto takenBefore = std::upper_bound(takenShift_.begin(), takenShift_.end(), rank);
    return rank + (takenBefore - takenShift_.begin());
}

namespace {

// Where the preview keeps what the steps hand it: replaced in the list where the list holds the
// identifier, else appended at the committed position, changed or not.
class PreviewForm {
public:
    using Error = ElementMutationError;
    static constexpr bool rebases = true;

    PreviewForm(std::vector<ElementState>& states, const Context& context)
        : states_(states), index_(indexOf(states)), context_(context) {}

    std::span<const ElementState> states() const { return states_; }
    IDSet changedIDs() const { return idsOf(states_); }

    std::expected<ElementState, Error> keepShape(Element shape, std::int64_t committed) {
        if (index_.contains(shape.id()))
            return replaceListed(std::move(shape));
        return append(std::move(shape), committed);
    }

    const Element* current(const ElementID& id) const {
        const auto found = index_.find(id);
        return found != index_.end() ? &states_[found->second].element : nullptr;
    }
    const Element* former(const ElementID& id) const { return committedElement(context_, id); }
    bool takesArrow(const ElementID&) const { return true; }
    std::expected<void, Error> keepArrow(const ArrowTerminalRepair&, const Element& rebased,
                                         std::optional<Element> repaired) {
        const ElementID& id = rebased.id();
        if (index_.contains(id)) {
            if (repaired)
                replaceListed(std::move(*repaired));
            return {};
        }
        const std::optional<std::int64_t> committed = committedPosition(context_, id);
        if (!committed)
            return {};
        if (!repaired)
            unchanged_.insert(id);
        append(repaired ? std::move(*repaired) : rebased, *committed);
        return {};
    }
    bool takesLabel(const BoundTextRepair::LabelPair& pair) const {
        return committedPosition(context_, pair.label.id()).has_value();
    }
    // A label reached only through an arrow the gesture leaves as it is stays where it is, as the commit
    // leaves it: it is listed to be drawn with its arrow, never moved.
    bool placesLabel(const BoundTextRepair::LabelPair& pair) const {
        return !unchanged_.contains(pair.container.id()) || index_.contains(pair.label.id());
    }
    std::expected<void, Error> keepLabel(const BoundTextRepair::LabelPair&, const Element& rebased,
                                         std::optional<Element> placed) {
        if (index_.contains(rebased.id())) {
            if (placed)
                replaceListed(std::move(*placed));
            return {};
        }
        if (const std::optional<std::int64_t> committed = committedPosition(context_, rebased.id()))
            append(placed ? std::move(*placed) : rebased, *committed);
        return {};
    }

private:
    // The listed state of the element's identifier takes the element and keeps its position.
    ElementState replaceListed(Element element) {
        ElementState& state = states_[index_.at(element.id())];
        state.element = std::move(element);
        return state;
    }
    ElementState append(Element element, std::int64_t position) {
        index_.emplace(element.id(), states_.size());
        states_.push_back(ElementState{std::move(element), position});
        return states_.back();
    }

    std::vector<ElementState>& states_;
    StateIndex index_;
    // The arrows listed only so that the canvas draws every follower: the repair leaves them as they are,
    // so the gesture does not change them and the commit does not record them.
    IDSet unchanged_;
    const Context& context_;
};

// Where the commit keeps what the steps hand it: a change from the committed state (kept where the list
// already has one for the identifier) to the new state, at the submitted position or else the resulting
// one; elements the repairs leave as they are are not recorded.
class CommitForm {
public:
    using Error = GestureOperationError;
    static constexpr bool rebases = true;

    CommitForm(ChangeList& changes, StateMap& states, const ResultingPositions& positions,
               const Context& context)
        : changes_(changes), states_(states), positions_(positions), context_(context) {}

    std::vector<ElementState> states() const { return statesOf(states_); }
    IDSet changedIDs() const { return idsOf(changes_.changes()); }

    std::expected<ElementState, Error> keepShape(Element shape, std::int64_t committed) {
        const ElementID id = shape.id();
        ElementState state{std::move(shape), positionOf(id, committed)};
        states_.insert_or_assign(id, state);
        const ElementState before{
            context_.committedScene.snapshot().elements[static_cast<std::size_t>(committed)], committed};
        VANTIRO_TRY(changes_.put(id, before, state));
        return state;
    }

    const Element* current(const ElementID& id) const {
        const auto found = states_.find(id);
        return found != states_.end() ? &found->second.element : nullptr;
    }
    const Element* former(const ElementID& id) const { return committedElement(context_, id); }
    bool takesArrow(const ElementID& id) const {
        return positionOf(id, committedPosition(context_, id)).has_value();
    }
    std::expected<void, Error> keepArrow(const ArrowTerminalRepair& collected, const Element&,
                                         std::optional<Element> repaired) {
        // A commit records only the arrows that move.
        if (!repaired)
            return {};
        const ElementID id = repaired->id();
        const std::optional<std::int64_t> committed = committedPosition(context_, id);
        const std::optional<std::int64_t> position = positionOf(id, committed);
        if (!position)
            return {};
        ElementState state{std::move(*repaired), *position};
        states_.insert_or_assign(id, state);
        // An arrow the gesture submitted already has its change, whose before-state stays; any other was
        // committed where the committed scene holds it.
        VANTIRO_TRY(
            changes_.put(id, ElementState{collected.arrow, committed.value_or(*position)}, std::move(state)));
        return {};
    }
    bool takesLabel(const BoundTextRepair::LabelPair& pair) const {
        return committedPosition(context_, pair.label.id()).has_value();
    }
    bool placesLabel(const BoundTextRepair::LabelPair&) const { return true; }
    std::expected<void, Error> keepLabel(const BoundTextRepair::LabelPair& collected, const Element&,
                                         std::optional<Element> placed) {
        if (!placed)
            return {};
        const ElementID& id = collected.label.id();
        const std::optional<std::int64_t> committed = committedPosition(context_, id);
        if (!committed)
            return {};
        VANTIRO_TRY(changes_.put(id, ElementState{collected.label, *committed},
                                 ElementState{std::move(*placed), positionOf(id, *committed)}));
        return {};
    }

private:
    // The submitted position when the gesture holds a state of the identifier, else where the commit puts
    // the element found at the committed position; none with neither.
    std::int64_t positionOf(const ElementID& id, std::int64_t committed) const {
        const auto submitted = states_.find(id);
        return submitted != states_.end() ? submitted->second.position : positions_.of(committed);
    }
    std::optional<std::int64_t> positionOf(const ElementID& id, std::optional<std::int64_t> committed) const {
        if (const auto submitted = states_.find(id); submitted != states_.end())
            return submitted->second.position;
        if (committed)
            return positions_.of(*committed);
        return std::nullopt;
    }

    ChangeList& changes_;
    StateMap& states_;
    const ResultingPositions& positions_;
    const Context& context_;
};

auto visiting(const SceneLinkage& linkage, const IDSet& ids) {
    return [&linkage, &ids](auto&& visit) { linkage.forEachElement(ids, visit); };
}

// Shapes whose back-references must change because an arrow of the gesture now binds to them, or no
// longer does. Only the submitted elements are examined, in identifier order; the shapes merged are not
// examined in turn, but the next elements see their corrected back-references.
template <class Form>
std::expected<void, typename Form::Error> collectDependents(Form& form, const Context& context) {
    SceneLinkage overlay = context.committedLinkage.overlaying(form.states());
    std::vector<Element> examined;
    for (const ElementState& state : form.states())
        examined.push_back(state.element);
    sortByID(examined);
    for (const Element& element : examined) {
        std::vector<Element> shapes =
            VANTIRO_TRY(ArrowBindingAcquisition::reconcileBoundElements(element, overlay, context.providers));
        for (Element& shape : shapes) {
            const std::optional<std::int64_t> committed = committedPosition(context, shape.id());
            if (!committed)
                continue;
            const ElementState kept = VANTIRO_TRY(form.keepShape(std::move(shape), *committed));
            overlay.override(kept);
        }
    }
    return {};
}

// Dependents, then arrows over the gesture laid on the committed linkage, then labels, whose pairs come
// from the committed relationships without the gesture laid over them.
template <class Form> std::expected<void, typename Form::Error> runSteps(Form& form, const Context& context) {
    VANTIRO_TRY(collectDependents(form, context));
    const SceneLinkage overlay = context.committedLinkage.overlaying(form.states());
    const IDSet arrowChanged = form.changedIDs();
    VANTIRO_TRY(
        RepairSteps::repairArrowBindings(visiting(overlay, arrowChanged), overlay, form, context.providers));
    const IDSet labelChanged = form.changedIDs();
    VANTIRO_TRY(RepairSteps::placeBoundLabels(visiting(context.committedLinkage, labelChanged),
                                              context.committedLinkage, form, context.providers));
    return {};
}

} // namespace

std::expected<void, ElementMutationError> repairPreview(std::vector<ElementState>& states,
                                                        const Context& context) {
    PreviewForm form(states, context);
    return runSteps(form, context);
}

std::expected<void, GestureOperationError> repairCommit(ChangeList& changes, StateMap& states,
                                                        const ResultingPositions& positions,
                                                        const Context& context) {
    CommitForm form(changes, states, positions, context);
    return runSteps(form, context);
}

} // namespace GestureRepairs

} // namespace vantiro
