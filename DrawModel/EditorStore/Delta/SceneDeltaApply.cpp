// Replaying a delta, in four steps: every check against the scene runs before anything is built; the
// after-states are placed in the slots of the resulting list; the resulting scene is built in one pass
// over the scene's elements (the untouched elements filling the free slots in their old order) and
// installed whole; and the delta that actually happened is recorded from the real states on both sides.

#include "DrawModel/EditorStore/Delta/ElementSuccessor.hpp"
#include "DrawModel/EditorStore/Delta/SceneDeltaApplication.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "Platform/Expected.hpp"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace {

// The scene's own state (element with its edit stamps, and position) of every element the delta changes
// and the scene holds.
using RecordedStates = std::unordered_map<ElementID, ElementState>;

// The elements the after-states install, each with the slot of the resulting list it takes; count is the
// length of that list.
struct Placement {
    std::size_t count = 0;
    std::vector<Element> installed;
    // Slot → index into installed.
    std::unordered_map<std::size_t, std::size_t> installedAt;
};

std::optional<JSONValue> fileEntry(const JSONObject& files, const std::string& key) {
    const JSONValue* value = files[key];
    return value ? std::optional<JSONValue>(*value) : std::nullopt;
}

std::optional<ElementState> stateIn(const Scene& scene, const ElementID& id) {
    const std::optional<std::size_t> position = scene.position(id);
    if (!position)
        return std::nullopt;
    return ElementState{scene.snapshot().elements[*position], static_cast<std::int64_t>(*position)};
}

// The scene must be in the delta's before-state for everything the delta touches: elements (up to their
// edit stamps) at their positions, then the settings, then the files.
std::expected<RecordedStates, SceneDeltaError> checkBeforeStates(const SceneDelta& delta,
                                                                 const Scene& scene) {
    const SceneSnapshot& snapshot = scene.snapshot();
    RecordedStates recorded;
    recorded.reserve(delta.elementChanges().size());
    for (const ElementChange& change : delta.elementChanges()) {
        const std::optional<std::size_t> found = scene.position(change.id());
        if (!change.before()) {
            if (found)
                return std::unexpected(SceneDeltaError::currentMembershipMismatch(change.id()));
            continue;
        }
        if (!found)
            return std::unexpected(SceneDeltaError::currentMembershipMismatch(change.id()));
        const auto position = static_cast<std::int64_t>(*found);
        if (position != change.before()->position)
            return std::unexpected(
                SceneDeltaError::currentPositionMismatch(change.id(), change.before()->position, position));
        const Element& current = snapshot.elements[*found];
        if (!ElementEdits::isEquivalent(current, change.before()->element))
            return std::unexpected(SceneDeltaError::currentValueMismatch(change.id()));
        recorded.emplace(change.id(), ElementState{current, position});
    }
    const std::optional<SettingsChange>& settings = delta.settingsChange();
    if (settings && !(snapshot.settings == settings->before))
        return std::unexpected(SceneDeltaError::currentSettingsMismatch());
    for (const SceneFileChange& change : delta.fileChanges())
        if (!(fileEntry(snapshot.files, change.id()) == change.change().before))
            return std::unexpected(SceneDeltaError::currentFileValueMismatch(change.id()));
    return recorded;
}

// Each after-state, in delta order, claims its slot; a replay gives the installed element fresh edit stamps.
std::expected<Placement, SceneDeltaError> placeAfterStates(const SceneDelta& delta, const Scene& scene,
                                                           const RecordedStates& recorded,
                                                           SceneDeltaApplicationMode mode,
                                                           const ElementProviders& providers) {
    // Every element with a before-state is one of the scene's, so the rest of the scene's are kept.
    const std::size_t keptCount = scene.snapshot().elements.size() - recorded.size();
    std::size_t placedCount = 0;
    for (const ElementChange& change : delta.elementChanges())
        if (change.after())
            ++placedCount;
    Placement placement;
    placement.count = keptCount + placedCount;
    placement.installed.reserve(placedCount);
    placement.installedAt.reserve(placedCount);
    for (const ElementChange& change : delta.elementChanges()) {
        if (!change.after())
            continue;
        const ElementState& after = *change.after();
        const auto slot = static_cast<std::size_t>(after.position);
        if (slot >= placement.count)
            return std::unexpected(SceneDeltaError::targetPositionOutOfRange(
                change.id(), after.position, static_cast<std::int64_t>(placement.count)));
        if (placement.installedAt.contains(slot))
            return std::unexpected(SceneDeltaError::targetPositionCollision(after.position));
        if (mode == SceneDeltaApplicationMode::original) {
            placement.installed.push_back(after.element);
        } else {
            const auto inScene = recorded.find(change.id());
            placement.installed.push_back(VANTIRO_TRY(
                ElementEdits::successor(inScene != recorded.end() ? inScene->second.element : after.element,
                                        after.element, providers)));
        }
        placement.installedAt.emplace(slot, placement.installed.size() - 1);
    }
    return placement;
}

// The slot of the delta's only change when it replaces one element where it stands and touches no file or
// setting.
std::optional<std::size_t> singleInPlaceChange(const SceneDelta& delta) {
    if (delta.elementChanges().size() != 1 || !delta.fileChanges().empty() || delta.settingsChange())
        return std::nullopt;
    const ElementChange& change = delta.elementChanges().front();
    if (!change.before() || !change.after() || change.before()->position != change.after()->position)
        return std::nullopt;
    return static_cast<std::size_t>(change.after()->position);
}

// Whether the element's key is valid and lies strictly between the keys of the elements around the slot.
bool fitsBetweenNeighbours(const Element& element, const ElementList& elements, std::size_t slot) {
    const std::optional<FractionalIndex>& key = element.common().index;
    if (!key || !FractionalIndexAlgebra::isValidOrderKey(key->rawValue()))
        return false;
    if (slot > 0) {
        const std::optional<FractionalIndex>& lower = elements[slot - 1].common().index;
        if (!lower || !(*lower < *key))
            return false;
    }
    if (slot + 1 < elements.size()) {
        const std::optional<FractionalIndex>& upper = elements[slot + 1].common().index;
        if (!upper || !(*key < *upper))
            return false;
    }
    return true;
}

// The installed elements in their slots and every kept element, in its old order, in the slots left free.
std::expected<std::vector<Element>, SceneDeltaError>
resultingList(const ElementList& elements, const RecordedStates& recorded, Placement placement) {
    constexpr std::size_t freeSlot = static_cast<std::size_t>(-1);
    std::vector<std::size_t> installedIn(placement.count, freeSlot);
    for (const auto& [slot, index] : placement.installedAt)
        installedIn[slot] = index;
    std::vector<bool> changedAt(elements.size(), false);
    for (const auto& [id, state] : recorded)
        changedAt[static_cast<std::size_t>(state.position)] = true;
    std::vector<Element> list;
    list.reserve(placement.count);
    std::size_t nextKept = 0;
    for (std::size_t slot = 0; slot < placement.count; ++slot) {
        if (installedIn[slot] != freeSlot) {
            list.push_back(std::move(placement.installed[installedIn[slot]]));
            continue;
        }
        while (nextKept < elements.size() && changedAt[nextKept])
            ++nextKept;
        if (nextKept == elements.size())
            return std::unexpected(SceneDeltaError::invalidResultingOrder());
        list.push_back(elements[nextKept++]);
    }
    return list;
}

// A gesture's commit repairs the keys of the whole list; the elements outside the delta that this
// re-keys are reported, so that the applied delta can hold them too.
std::vector<SceneOrdering::RekeyedElement> repairKeys(std::vector<Element>& list,
                                                      const ElementProviders& providers) {
    const std::vector<SceneOrdering::IndexGroup> groups = SceneOrdering::indexGroups(list);
    if (groups.empty())
        return {};
    SceneOrdering::KeyAssignment assignment =
        SceneOrdering::repairInvalidIndices(list, groups, providers.clock, providers.random);
    list = std::move(assignment.elements);
    return std::move(assignment.report);
}

// Installs the resulting list, files and settings into the copy of the scene (the scene checks the keys,
// valid and strictly increasing, and the identifiers as it installs them). The elements the key repair
// re-keyed.
std::expected<std::vector<SceneOrdering::RekeyedElement>, SceneDeltaError>
installResult(Scene& result, const SceneDelta& delta, const RecordedStates& recorded, Placement placement,
              SceneDeltaApplicationMode mode, const ElementProviders& providers) {
    const SceneSnapshot& snapshot = result.snapshot();
    if (const std::optional<std::size_t> inPlace = singleInPlaceChange(delta);
        inPlace && fitsBetweenNeighbours(placement.installed.front(), snapshot.elements, *inPlace)) {
        // One element replaced where it stands: with the scene's keys valid (every scene's are) and the new
        // key fitting its neighbours, the resulting list is valid and needs no repair, and the scene's own
        // replacement installs it without building the whole list again.
        if (!result.replace(std::move(placement.installed.front()), providers))
            return std::unexpected(SceneDeltaError::invalidResultingOrder());
        return std::vector<SceneOrdering::RekeyedElement>{};
    }
    std::vector<Element> list = VANTIRO_TRY(resultingList(snapshot.elements, recorded, std::move(placement)));
    std::vector<SceneOrdering::RekeyedElement> rekeyed;
    if (mode == SceneDeltaApplicationMode::original)
        rekeyed = repairKeys(list, providers);
    JSONObject files = snapshot.files;
    for (const SceneFileChange& change : delta.fileChanges())
        files.setValue(change.change().after, change.id());
    DocumentSettings settings = delta.settingsChange() ? delta.settingsChange()->after : snapshot.settings;
    if (auto replaced = result.replaceContents(std::move(list), std::move(settings), std::move(files));
        !replaced) {
        if (const auto* duplicate = std::get_if<SceneMutationError::DuplicateID>(&replaced.error().value))
            return std::unexpected(SceneDeltaError::targetDuplicateID(duplicate->id));
        return std::unexpected(SceneDeltaError::invalidResultingOrder());
    }
    return rekeyed;
}

// From the scene's own states to the result's, for every identifier, file key and the settings the delta
// names, and for the elements outside it that the key repair re-keyed; or all of it the other way round.
std::expected<SceneDelta, SceneDeltaError>
recordApplied(const SceneDelta& delta, const Scene& scene, const Scene& result,
              const RecordedStates& recorded, const std::vector<SceneOrdering::RekeyedElement>& rekeyed,
              AppliedDeltaOrientation orientation) {
    const bool reversed = orientation == AppliedDeltaOrientation::reversed;
    auto elementChange = [reversed](const ElementID& id, std::optional<ElementState> before,
                                    std::optional<ElementState> after) {
        return reversed ? ElementChange::make(id, std::move(after), std::move(before))
                        : ElementChange::make(id, std::move(before), std::move(after));
    };
    std::vector<ElementChange> applied;
    applied.reserve(delta.elementChanges().size() + rekeyed.size());
    std::unordered_set<ElementID> named;
    named.reserve(delta.elementChanges().size());
    for (const ElementChange& change : delta.elementChanges()) {
        named.insert(change.id());
        std::optional<ElementState> before;
        if (const auto found = recorded.find(change.id()); found != recorded.end())
            before = found->second;
        applied.push_back(
            VANTIRO_TRY(elementChange(change.id(), std::move(before), stateIn(result, change.id()))));
    }
    // Recorded so that undoing this change puts their keys back.
    for (const SceneOrdering::RekeyedElement& element : rekeyed) {
        if (named.contains(element.id))
            continue;
        std::optional<ElementState> before = stateIn(scene, element.id);
        if (!before)
            continue;
        applied.push_back(
            VANTIRO_TRY(elementChange(element.id, std::move(before), stateIn(result, element.id))));
    }
    std::vector<SceneFileChange> appliedFiles;
    appliedFiles.reserve(delta.fileChanges().size());
    for (const SceneFileChange& change : delta.fileChanges()) {
        std::optional<JSONValue> before = fileEntry(scene.snapshot().files, change.id());
        std::optional<JSONValue> after = fileEntry(result.snapshot().files, change.id());
        if (reversed)
            std::swap(before, after);
        appliedFiles.push_back(
            VANTIRO_TRY(SceneFileChange::make(change.id(), std::move(before), std::move(after))));
    }
    std::optional<SettingsChange> appliedSettings;
    if (delta.settingsChange()) {
        appliedSettings = SettingsChange{scene.snapshot().settings, result.snapshot().settings};
        if (reversed)
            appliedSettings = appliedSettings->inverted();
    }
    return SceneDelta::make(std::move(applied), std::move(appliedFiles), std::move(appliedSettings));
}

} // namespace

std::expected<SceneDeltaApplication, SceneDeltaError>
SceneDelta::apply(const Scene& scene, SceneDeltaApplicationMode mode, const ElementProviders& providers,
                  AppliedDeltaOrientation orientation) const {
    const RecordedStates recorded = VANTIRO_TRY(checkBeforeStates(*this, scene));
    Placement placement = VANTIRO_TRY(placeAfterStates(*this, scene, recorded, mode, providers));
    Scene result = scene;
    const std::vector<SceneOrdering::RekeyedElement> rekeyed =
        VANTIRO_TRY(installResult(result, *this, recorded, std::move(placement), mode, providers));
    SceneDelta applied = VANTIRO_TRY(recordApplied(*this, scene, result, recorded, rekeyed, orientation));
    return SceneDeltaApplication{std::move(result), std::move(applied)};
}

} // namespace vantiro
