#include "DrawModel/EditorStore/Transaction/SceneTransaction.hpp"

#include "DrawModel/EditorStore/Transaction/IndexedSnapshotLinkage.hpp"
#include "DrawModel/EditorStore/detail/RepairSteps.hpp"
#include "DrawModel/EditorStore/detail/StorableChanges.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "DrawModel/Relationships/Arrows/ArrowBindingRepair.hpp"
#include "DrawModel/Relationships/BoundText/BoundTextRepair.hpp"
#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Relationships/Groups/BoundLabels.hpp"
#include "DrawModel/Relationships/Groups/GroupMutation.hpp"
#include "DrawModel/Relationships/Groups/GroupRepair.hpp"
#include "Platform/Expected.hpp"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace {

constexpr std::int64_t largestVersion = std::numeric_limits<std::int64_t>::max();

const FractionalIndex* keyAt(const ElementList& elements, std::optional<std::size_t> position) {
    if (!position || *position >= elements.size())
        return nullptr;
    const std::optional<FractionalIndex>& index = elements[*position].common().index;
    return index ? &*index : nullptr;
}

// Whether the scene's key assignment for an element placed between these neighbours changes that element
// alone. It keeps a key that fits, or gives the element a key between the neighbours' with a new version;
// only when neither can be done does it repair the keys of the whole list. version is the element's
// version as the scene holds it just before the assignment.
bool keyAssignmentStaysLocal(const FractionalIndex* lower, const FractionalIndex* upper,
                             const std::optional<FractionalIndex>& key, std::int64_t version) {
    if (key && FractionalIndexAlgebra::isValidOrderKey(key->rawValue()) &&
        (lower == nullptr || *lower < *key) && (upper == nullptr || *key < *upper))
        return true;
    return version < largestVersion && FractionalIndex::between(lower, upper).has_value();
}

// The same for an element that stays at its position (a replacement or a change of its deleted flag).
bool staysLocalInPlace(const Scene& scene, const Element& element, std::int64_t version,
                       std::optional<std::size_t> position = std::nullopt) {
    if (!position)
        position = scene.position(element.id());
    if (!position)
        return true; // the edit fails before it changes anything
    const ElementList& elements = scene.snapshot().elements;
    const std::optional<std::size_t> below =
        *position > 0 ? std::optional<std::size_t>(*position - 1) : std::nullopt;
    return keyAssignmentStaysLocal(keyAt(elements, below), keyAt(elements, *position + 1),
                                   element.common().index, version);
}

bool carriesNoGroup(const Element* element) {
    return element == nullptr || element->common().relationships.groupIDs.empty();
}

// Whether the element certainly entered and left no group: neither state lists one, or both are live
// elements other than texts (so neither is a bound label) listing the same groups.
bool keepsItsGroups(const Element* before, const Element* after) {
    if (carriesNoGroup(before) && carriesNoGroup(after))
        return true;
    if (!before || !after)
        return false;
    const ElementCommon& old = before->common();
    const ElementCommon& now = after->common();
    return !old.isDeleted && !now.isDeleted && !before->kind().asText() && !after->kind().asText() &&
           old.relationships.groupIDs == now.relationships.groupIDs;
}

// The texts an element names as labels, in either of its states, where its deletion or back-references
// changed: such a text may have become its label without an edit of its own.
void collectLabelsItMayHaveTaken(const Element* before, const Element* after,
                                 std::unordered_set<ElementID>& texts) {
    auto textEntries = [](const Element* element) -> const std::vector<BoundElement>* {
        if (element == nullptr)
            return nullptr;
        const auto& bound = element->common().relationships.boundElements;
        if (!bound || std::none_of(bound->begin(), bound->end(), BoundTextLink::isTextEntry))
            return nullptr;
        return &*bound;
    };
    const std::vector<BoundElement>* was = textEntries(before);
    const std::vector<BoundElement>* is = textEntries(after);
    if (was == nullptr && is == nullptr)
        return;
    if (before != nullptr && after != nullptr && before->common().isDeleted == after->common().isDeleted &&
        before->common().relationships.boundElements == after->common().relationships.boundElements)
        return;
    for (const std::vector<BoundElement>* entries : {was, is}) {
        if (entries == nullptr)
            continue;
        for (const BoundElement& entry : *entries)
            if (BoundTextLink::isTextEntry(entry))
                texts.insert(entry.id);
    }
}

} // namespace

SceneTransaction::SceneTransaction(Scene scene, ElementProviders providers)
    : baseline_(scene), providers_(std::move(providers)), working_(std::move(scene)) {}

void SceneTransaction::captureBefore(const ElementID& id, std::optional<std::size_t> hint) {
    const auto [draft, inserted] = record_.drafts.try_emplace(id);
    if (!inserted)
        return;
    // The map's entries keep their place when it grows; only its iterators do not.
    DraftEntry& entry = *draft;
    // A transaction that drafts a good part of the scene likely drafts most of it: the map takes room for
    // every element at once, rather than doubling (and walking all its entries) again and again.
    const std::size_t committedCount = baseline_.snapshot().elements.size();
    if (record_.drafts.size() * largeShare >= committedCount && record_.drafts.capacity() < committedCount)
        record_.drafts.reserve(committedCount);
    entry.second.before = stateIn(baseline_, id, hint);
    record_.draftOrder.push_back(&entry);
}

std::optional<ElementState> SceneTransaction::stateIn(const Scene& scene, const ElementID& id,
                                                      std::optional<std::size_t> hint) const {
    const std::optional<std::size_t> position = hint ? scene.position(id, *hint) : scene.position(id);
    if (!position)
        return std::nullopt;
    return ElementState{scene.snapshot().elements[*position], static_cast<std::int64_t>(*position)};
}

void SceneTransaction::recordRekeyed(const Scene& before, const IDSet& named) {
    const ElementList& elements = working_.snapshot().elements;
    const ElementList& previous = before.snapshot().elements;
    for (const Element& element : elements) {
        if (named.contains(element.id()) || record_.drafts.contains(element.id()))
            continue;
        const std::optional<std::size_t> position = before.position(element.id());
        if (!position)
            continue;
        const Element& old = previous[*position];
        if (!old.sharesStorage(element) && !(old == element))
            record_.rekeyed.insert(element.id());
    }
}

SceneTransaction::Outcome SceneTransaction::insert(Element element, std::optional<std::int64_t> position) {
    captureBefore(element.id());
    const ElementList& elements = working_.snapshot().elements;
    const auto count = static_cast<std::int64_t>(elements.size());
    const std::int64_t at = position.value_or(count);
    bool local = true;
    if (at >= 0 && at <= count) {
        const auto p = static_cast<std::size_t>(at);
        const std::optional<std::size_t> below = p > 0 ? std::optional<std::size_t>(p - 1) : std::nullopt;
        local = keyAssignmentStaysLocal(keyAt(elements, below), keyAt(elements, p), element.common().index,
                                        element.common().version);
    }
    const std::optional<Scene> before = local ? std::nullopt : std::optional<Scene>(working_);
    const ElementID id = element.id();
    VANTIRO_TRY(working_.insert(std::move(element), position, providers_));
    if (before)
        recordRekeyed(*before, IDSet{id});
    return {};
}

SceneTransaction::Outcome SceneTransaction::replace(Element element) {
    captureBefore(element.id());
    return replaceInWorking(std::move(element));
}

SceneTransaction::Outcome SceneTransaction::replaceUpdated(const ElementID& id, Element element,
                                                           std::size_t position) {
    if (!(element.id() == id))
        return std::unexpected(SceneMutationError::replacementIDMismatch(id, element.id()));
    return replaceInWorking(std::move(element), position);
}

SceneTransaction::Outcome SceneTransaction::replaceInWorking(Element element,
                                                             std::optional<std::size_t> position) {
    const bool local = staysLocalInPlace(working_, element, element.common().version, position);
    const std::optional<Scene> before = local ? std::nullopt : std::optional<Scene>(working_);
    const ElementID id = element.id();
    VANTIRO_TRY(working_.replace(std::move(element), providers_, position));
    if (before)
        recordRekeyed(*before, IDSet{id});
    return {};
}

SceneTransaction::Outcome SceneTransaction::deleteElement(const ElementID& id) {
    return setDeleted(id, true);
}

SceneTransaction::Outcome SceneTransaction::undeleteElement(const ElementID& id) {
    return setDeleted(id, false);
}

SceneTransaction::Outcome SceneTransaction::setDeleted(const ElementID& id, bool deleted) {
    captureBefore(id);
    const std::optional<Element> current = working_.element(id);
    // The deletion edit raises the version before the key is assigned.
    const bool local = !current || staysLocalInPlace(working_, *current,
                                                     current->common().version == largestVersion
                                                         ? largestVersion
                                                         : current->common().version + 1);
    const std::optional<Scene> before = local ? std::nullopt : std::optional<Scene>(working_);
    VANTIRO_TRY(working_.setDeleted(id, deleted, providers_));
    if (before)
        recordRekeyed(*before, IDSet{id});
    return {};
}

SceneTransaction::Outcome SceneTransaction::insertFile(JSONValue value, const std::string& id) {
    if (id.empty())
        return std::unexpected(SceneMutationError::emptyFileKey());
    if (const JSONValue* present = working_.snapshot().files[id]) {
        if (*present == value)
            return {};
        return std::unexpected(SceneMutationError::conflictingFileValue(id));
    }
    if (!record_.fileDrafts.contains(id)) {
        const JSONValue* committed = baseline_.snapshot().files[id];
        record_.fileDrafts.emplace(
            id, FileDraft{committed ? std::optional<JSONValue>(*committed) : std::nullopt});
    }
    VANTIRO_TRY(working_.setFile(std::move(value), id));
    return {};
}

SceneTransaction::Outcome SceneTransaction::updateSettings(DocumentSettings settings) {
    if (!record_.settingsBefore)
        record_.settingsBefore = baseline_.snapshot().settings;
    VANTIRO_TRY(working_.updateSettings(std::move(settings)));
    return {};
}

SceneTransaction::Outcome SceneTransaction::reorder(const IDSet& ids, SceneMove move) {
    for (const ElementID& id : ids)
        captureBefore(id);
    // A move rebuilds the list anyway; comparing it with the list before costs no more.
    const Scene before = working_;
    VANTIRO_TRY((working_.*move)(ids, providers_));
    if (working_.revision() != before.revision())
        recordRekeyed(before, ids);
    return {};
}

SceneTransaction::Outcome SceneTransaction::bringForward(const IDSet& ids) {
    return reorder(ids, &Scene::bringForward);
}
SceneTransaction::Outcome SceneTransaction::sendBackward(const IDSet& ids) {
    return reorder(ids, &Scene::sendBackward);
}
SceneTransaction::Outcome SceneTransaction::bringToFront(const IDSet& ids) {
    return reorder(ids, &Scene::bringToFront);
}
SceneTransaction::Outcome SceneTransaction::sendToBack(const IDSet& ids) {
    return reorder(ids, &Scene::sendToBack);
}

std::expected<std::optional<GroupID>, SceneTransactionError>
SceneTransaction::group(const IDSet& ids, const std::optional<GroupID>& focusedGroup) {
    std::optional<GroupID> formed =
        VANTIRO_TRY(GroupMutation::group(ids, focusedGroup, working_, providers_));
    captureChangedElements();
    return formed;
}

std::expected<std::optional<GroupID>, SceneTransactionError>
SceneTransaction::ungroup(const IDSet& ids, const std::optional<GroupID>& focusedGroup) {
    auto dissolved = GroupMutation::ungroup(ids, focusedGroup, working_, providers_);
    // A replacement that fails leaves the earlier ones in the working scene; they are recorded all the same.
    captureChangedElements();
    return VANTIRO_TRY(std::move(dissolved));
}

void SceneTransaction::captureChangedElements() {
    const ElementList& elements = working_.snapshot().elements;
    const ElementList& committed = baseline_.snapshot().elements;
    std::size_t index = 0;
    for (const Element& element : elements) {
        const std::size_t here = index++;
        if (record_.drafts.contains(element.id()))
            continue;
        const std::optional<std::size_t> position = baseline_.position(element.id());
        if (!position)
            continue;
        const Element& old = committed[*position];
        if (*position == here && (old.sharesStorage(element) || old == element))
            continue;
        captureBefore(element.id());
    }
}

std::optional<std::size_t> SceneTransaction::positionHint(const Draft& draft) {
    if (!draft.before)
        return std::nullopt;
    return static_cast<std::size_t>(draft.before->position);
}

std::optional<std::size_t> SceneTransaction::positionInWorking(const ElementID& id,
                                                               const Draft& draft) const {
    const std::optional<std::size_t> hint = positionHint(draft);
    return hint ? working_.position(id, *hint) : working_.position(id);
}

void SceneTransaction::collectRepairCandidates(const std::vector<DraftEntry*>& ordered, Positions& forArrows,
                                               Positions& forLabels) const {
    const ElementList& elements = working_.snapshot().elements;
    for (const DraftEntry* entry : ordered) {
        const std::optional<std::size_t> position = positionInWorking(entry->first, entry->second);
        if (!position)
            continue;
        const Element& element = elements[*position];
        if (ArrowBindingRepair::mayNeedTerminalRepairs(element))
            forArrows.push_back(*position);
        if (BoundTextRepair::mayBeInLabelPair(element))
            forLabels.push_back(*position);
    }
}

void SceneTransaction::visitWorking(const Positions& positions,
                                    const std::function<void(const Element&)>& visit) const {
    const ElementList& elements = working_.snapshot().elements;
    for (std::size_t position : positions)
        visit(elements[position]);
}

// Where a transaction keeps what the shared repair steps hand it: a repaired element replaces its namesake
// in the working scene, recorded first. The working scene already holds the transaction's own states, so
// nothing needs rebasing, and an element the repair leaves as it is needs nothing at all.
class SceneTransaction::WorkingForm {
public:
    using Error = SceneTransactionError;
    static constexpr bool rebases = false;

    // The arrows it replaces join forLabels, when given.
    WorkingForm(SceneTransaction& transaction, Positions* forLabels)
        : transaction_(transaction), forLabels_(forLabels) {}

    const Element* current(const ElementID&) const { return nullptr; }
    const Element* former(const ElementID& id) const {
        const std::optional<std::size_t> position = transaction_.baseline_.position(id);
        return position ? &transaction_.baseline_.snapshot().elements[*position] : nullptr;
    }
    bool takesArrow(const ElementID&) const { return true; }
    std::expected<void, Error> keepArrow(const ArrowTerminalRepair&, const Element&,
                                         std::optional<Element> repaired) {
        if (!repaired)
            return {};
        const std::optional<std::size_t> position = transaction_.working_.position(repaired->id());
        transaction_.captureBefore(repaired->id(), position);
        VANTIRO_TRY(transaction_.replaceInWorking(std::move(*repaired), position));
        // Replacements never move an element, so the position stays good through the label pass.
        if (position && forLabels_ != nullptr)
            forLabels_->push_back(*position);
        return {};
    }
    bool takesLabel(const BoundTextRepair::LabelPair&) const { return true; }
    bool placesLabel(const BoundTextRepair::LabelPair&) const { return true; }
    std::expected<void, Error> keepLabel(const BoundTextRepair::LabelPair&, const Element&,
                                         std::optional<Element> placed) {
        if (!placed)
            return {};
        transaction_.captureBefore(placed->id());
        return transaction_.replaceInWorking(std::move(*placed));
    }

private:
    SceneTransaction& transaction_;
    Positions* forLabels_;
};

SceneTransaction::Outcome SceneTransaction::repairArrowBindings(const Positions& changed,
                                                                Positions& forLabels) {
    if (changed.empty())
        return {};
    WorkingForm form(*this, &forLabels);
    return RepairSteps::repairArrowBindings([&](const auto& visit) { visitWorking(changed, visit); },
                                            IndexedSnapshotLinkage(working_), form, providers_);
}

SceneTransaction::Outcome SceneTransaction::repairBoundLabels(Positions changed) {
    if (changed.empty())
        return {};
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    WorkingForm form(*this, nullptr);
    return RepairSteps::placeBoundLabels([&](const auto& visit) { visitWorking(changed, visit); },
                                         IndexedSnapshotLinkage(working_), form, providers_);
}

std::vector<SceneTransaction::DraftEntry*> SceneTransaction::orderedDrafts() const {
    std::vector<DraftEntry*> ordered;
    ordered.reserve(record_.draftOrder.size());
    const std::size_t committedCount = baseline_.snapshot().elements.size();
    if (record_.draftOrder.size() * largeShare >= committedCount) {
        // Committed positions are distinct and below the committed count: each draft goes straight to
        // its place, in time linear in the drafts and the scene.
        std::vector<DraftEntry*> byPosition(committedCount, nullptr);
        for (DraftEntry* entry : record_.draftOrder) {
            if (const std::optional<std::size_t> hint = positionHint(entry->second))
                byPosition[*hint] = entry;
            else
                ordered.push_back(entry);
        }
        for (DraftEntry* entry : byPosition)
            if (entry != nullptr)
                ordered.push_back(entry);
        return ordered;
    }
    // The committed positions are read once, before sorting, so the sort compares plain numbers.
    std::vector<std::pair<std::size_t, DraftEntry*>> keyed;
    keyed.reserve(record_.draftOrder.size());
    for (DraftEntry* entry : record_.draftOrder) {
        const std::optional<std::size_t> hint = positionHint(entry->second);
        keyed.emplace_back(hint ? *hint + 1 : 0, entry);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, entry] : keyed)
        ordered.push_back(entry);
    return ordered;
}

SceneTransaction::BuiltChanges SceneTransaction::buildChanges(const std::vector<DraftEntry*>& ordered,
                                                              GroupRepair::GroupSet& touchedGroups) {
    BuiltChanges built;
    built.changes.reserve(ordered.size() + record_.rekeyed.size());
    // One per snapshot for the whole pass: a label question that needs a scan is asked of each snapshot
    // a few times at most, however many labels the transaction moved.
    BoundLabels beforeLabels(baseline_.snapshot());
    BoundLabels afterLabels(working_.snapshot());
    const ElementList& elements = working_.snapshot().elements;
    std::unordered_set<ElementID> labelsOfChangedContainers;
    for (DraftEntry* entry : ordered) {
        Draft& draft = entry->second;
        const std::optional<std::size_t> position = positionInWorking(entry->first, draft);
        const Element* before = draft.before ? &draft.before->element : nullptr;
        const Element* after = position ? &elements[*position] : nullptr;
        if (!keepsItsGroups(before, after))
            touchedGroups.merge(GroupRepair::touchedGroups(before, beforeLabels, after, afterLabels));
        collectLabelsItMayHaveTaken(before, after, labelsOfChangedContainers);
        if (!before && !after) {
            if (!built.unplaced)
                built.unplaced = entry->first;
            continue;
        }
        // The delta's own checks are made here, while both states are at hand: a no-op is left out (its
        // draft keeps its committed state), and the states, looked up by the draft's identifier at list
        // positions, need no checking.
        if (before && after && draft.before->position == static_cast<std::int64_t>(*position) &&
            ElementEdits::isEquivalent(*before, *after))
            continue;
        std::optional<ElementState> state;
        if (after)
            state = ElementState{*after, static_cast<std::int64_t>(*position)};
        ElementChange change(entry->first, std::move(draft.before), std::move(state));
        if (!built.changes.empty() && canonicallyPrecedes(change, built.changes.back()))
            built.inOrder = false;
        built.changes.push_back(std::move(change));
    }
    // A text that became a label because the transaction undeleted or relinked its container leaves its
    // groups, as labels count in none of their own, even where it needed no move and so has no draft. (A
    // label freed by its container's deletion enters its groups, which leaves none of them smaller.)
    for (const ElementID& id : labelsOfChangedContainers) {
        if (record_.drafts.contains(id))
            continue;
        const std::optional<Element> before = baseline_.element(id);
        const std::optional<Element> after = working_.element(id);
        if (after && afterLabels.isBoundLabel(*after) && !(before && beforeLabels.isBoundLabel(*before)))
            touchedGroups.merge(
                GroupRepair::touchedGroups(before ? &*before : nullptr, beforeLabels, &*after, afterLabels));
    }
    return built;
}

std::expected<bool, SceneTransactionError>
SceneTransaction::repairStaleGroups(const GroupRepair::GroupSet& candidates) {
    bool changed = false;
    if (candidates.empty())
        return changed;
    for (const GroupID& group : GroupRepair::sortedStaleGroups(candidates, working_.snapshot())) {
        std::vector<Element> stripped = VANTIRO_TRY(
            GroupRepair::removingGroup(group, working_.snapshot(), providers_.clock, providers_.random));
        for (Element& element : stripped) {
            captureBefore(element.id());
            changed = true;
            VANTIRO_TRY(replaceInWorking(std::move(element)));
        }
    }
    return changed;
}

void SceneTransaction::amendChanges(BuiltChanges& built) {
    // Every change takes its element as the working scene now holds it: replacements never move an
    // element, but one that stripped a group may have made the scene re-key others too.
    IDSet changed;
    changed.reserve(built.changes.size());
    std::vector<ElementChange> amended;
    amended.reserve(built.changes.size());
    for (const ElementChange& change : built.changes) {
        changed.insert(change.id());
        const std::optional<std::size_t> hint =
            change.after() ? std::optional<std::size_t>(change.after()->position) : std::nullopt;
        ElementChange now(change.id(), change.before(), stateIn(working_, change.id(), hint));
        if (!now.isNoOp())
            amended.push_back(std::move(now));
    }
    // The drafts that made no change, and those the pass added, still hold their committed states.
    for (const auto& [id, draft] : record_.drafts) {
        if (changed.contains(id))
            continue;
        std::optional<ElementState> after = stateIn(working_, id, positionHint(draft));
        if (!draft.before && !after)
            continue;
        ElementChange now(id, draft.before, std::move(after));
        if (now.isNoOp())
            continue;
        built.inOrder = false;
        amended.push_back(std::move(now));
    }
    built.changes = std::move(amended);
}

std::expected<SceneTransactionResult, SceneTransactionError> SceneTransaction::commit() && {
    // Insertions below the top leave the working index partly stale; the passes below look up every draft,
    // and the committed scene is read by many.
    working_.settlePositions();
    // The arrow and label passes are handed only the drafts that can matter to them (a change of a whole
    // drawing mostly consists of shapes that no arrow or label is attached to); the arrow pass adds the
    // arrows it repairs to the label pass's share.
    std::vector<DraftEntry*> ordered = orderedDrafts();
    Positions forArrows;
    Positions forLabels;
    collectRepairCandidates(ordered, forArrows, forLabels);
    VANTIRO_TRY(repairArrowBindings(forArrows, forLabels));
    VANTIRO_TRY(repairBoundLabels(std::move(forLabels)));
    if (ordered.size() != record_.drafts.size())
        ordered = orderedDrafts();

    // The commit consumes the transaction: the recorded states move into the delta, taken in committed
    // order so that a large commit reads the working scene front to back and the delta finds its changes
    // nearly sorted. The same pass collects the groups the stale-group pass examines; the few elements
    // that pass replaces, which it rarely does, then have their changes brought up to date.
    GroupRepair::GroupSet touchedGroups;
    BuiltChanges built = buildChanges(ordered, touchedGroups);
    if (VANTIRO_TRY(repairStaleGroups(touchedGroups)))
        amendChanges(built);
    // A draft of an element in neither scene fails the delta.
    if (built.unplaced)
        return std::unexpected(SceneDeltaError::emptyElementChange(*built.unplaced));
    std::vector<ElementChange>& elementChanges = built.changes;
    for (const ElementID& id : record_.rekeyed) {
        if (record_.drafts.contains(id))
            continue;
        ElementChange change =
            VANTIRO_TRY(ElementChange::make(id, stateIn(baseline_, id), stateIn(working_, id)));
        if (change.isNoOp())
            continue;
        if (!elementChanges.empty() && canonicallyPrecedes(change, elementChanges.back()))
            built.inOrder = false;
        elementChanges.push_back(std::move(change));
    }

    std::vector<SceneFileChange> fileChanges;
    for (const auto& [key, draft] : record_.fileDrafts) {
        const JSONValue* present = working_.snapshot().files[key];
        std::optional<JSONValue> after = present ? std::optional<JSONValue>(*present) : std::nullopt;
        if (draft.before == after)
            continue;
        fileChanges.push_back(VANTIRO_TRY(SceneFileChange::make(key, draft.before, std::move(after))));
    }

    std::optional<SettingsChange> settingsChange;
    if (record_.settingsBefore)
        settingsChange = SettingsChange{*record_.settingsBefore, working_.snapshot().settings};

    if (detail::StorableChanges::leaveTheRange(elementChanges))
        return std::unexpected(ElementMutationError::outsideStorableRange);
    // Drafts and rekeyed elements are keyed by identifier, and a rekeyed element with a draft is skipped
    // above: no identifier repeats.
    SceneDelta delta = VANTIRO_TRY(SceneDelta::makeFromSettled(
        std::move(elementChanges), built.inOrder, std::move(fileChanges), std::move(settingsChange)));
    if (delta.isEmpty())
        return SceneTransactionResult{baseline_, std::move(delta)};
    return SceneTransactionResult{working_, std::move(delta)};
}

} // namespace vantiro
