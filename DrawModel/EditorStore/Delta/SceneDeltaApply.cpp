// Replaying a delta: every check against the scene runs before anything is built, the resulting list is
// built in one pass over the scene's elements (after-states at their positions, the untouched elements
// filling the other places in their old order), and the scene installs it whole.

#include "DrawModel/EditorStore/Delta/ElementSuccessor.hpp"
#include "DrawModel/EditorStore/Delta/SceneDeltaApplication.hpp"
#include "DrawModel/Element/Edits/CommonEdits.hpp"
#include "DrawModel/FractionalIndex/FractionalIndexAlgebra.hpp"
#include "DrawModel/Ordering/OrderKeyRepair.hpp"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantiro {

namespace {

std::optional<JSONValue> fileEntry(const JSONObject& files, const std::string& key) {
    const JSONValue* value = files[key];
    return value ? std::optional<JSONValue>(*value) : std::nullopt;
}

// In a gesture's commit the keys of the whole list are repaired; the elements outside the delta that this
// re-keys are reported, so that the applied delta can hold them too.
std::vector<SceneOrdering::RekeyedElement> repairKeys(std::vector<Element>& list, const ClockProvider& clock,
                                                      const RandomProvider& random) {
    const std::vector<SceneOrdering::IndexGroup> groups = SceneOrdering::indexGroups(list);
    if (groups.empty())
        return {};
    auto assigned = SceneOrdering::assignIndices(list, groups, clock, random);
    SceneOrdering::KeyAssignment assignment =
        assigned ? std::move(*assigned) : SceneOrdering::reassignAllIndices(list, clock, random);
    list = std::move(assignment.elements);
    return std::move(assignment.report);
}

// The position of the delta's only change when it replaces one element where it stands and touches no
// file or setting.
std::optional<std::size_t> singleInPlaceChange(const SceneDelta& delta) {
    if (delta.elementChanges().size() != 1 || !delta.fileChanges().empty() || delta.settingsChange())
        return std::nullopt;
    const ElementChange& change = delta.elementChanges().front();
    if (!change.before() || !change.after() || change.before()->position != change.after()->position)
        return std::nullopt;
    return static_cast<std::size_t>(change.after()->position);
}

// Whether the element's key is valid and lies strictly between the keys of the elements around the position.
bool fitsBetweenNeighbours(const Element& element, const ElementList& elements, std::size_t position) {
    const std::optional<FractionalIndex>& key = element.common().index;
    if (!key || !FractionalIndexAlgebra::isValidOrderKey(key->rawValue()))
        return false;
    if (position > 0) {
        const std::optional<FractionalIndex>& lower = elements[position - 1].common().index;
        if (!lower || !(*lower < *key))
            return false;
    }
    if (position + 1 < elements.size()) {
        const std::optional<FractionalIndex>& upper = elements[position + 1].common().index;
        if (!upper || !(*key < *upper))
            return false;
    }
    return true;
}

} // namespace

std::expected<SceneDeltaApplication, SceneDeltaError>
SceneDelta::apply(const Scene& scene, SceneDeltaApplicationMode mode,
                  const ElementProviders& providers) const {
    const SceneSnapshot& snapshot = scene.snapshot();
    const ElementList& elements = snapshot.elements;

    // The scene's own state of every element the delta changes and that it holds.
    std::unordered_map<ElementID, ElementState> recorded;
    recorded.reserve(elementChanges_.size());
    for (const ElementChange& change : elementChanges_) {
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
        const Element& current = elements[*found];
        if (!ElementEdits::isEquivalent(current, change.before()->element))
            return std::unexpected(SceneDeltaError::currentValueMismatch(change.id()));
        recorded.emplace(change.id(), ElementState{current, position});
    }
    if (settingsChange_ && !(snapshot.settings == settingsChange_->before))
        return std::unexpected(SceneDeltaError::currentSettingsMismatch());
    for (const SceneFileChange& change : fileChanges_)
        if (!(fileEntry(snapshot.files, change.id()) == change.change().before))
            return std::unexpected(SceneDeltaError::currentFileValueMismatch(change.id()));

    // Every element with a before-state is one of the scene's, so the rest of the scene's are kept.
    const std::size_t keptCount = elements.size() - recorded.size();
    std::size_t placedCount = 0;
    for (const ElementChange& change : elementChanges_)
        if (change.after())
            ++placedCount;
    const std::size_t count = keptCount + placedCount;

    // The slot each installed element takes; the kept elements fill the others.
    std::unordered_map<std::size_t, std::size_t> placed;
    placed.reserve(placedCount);
    std::vector<Element> installed;
    installed.reserve(placedCount);
    for (const ElementChange& change : elementChanges_) {
        if (!change.after())
            continue;
        const ElementState& after = *change.after();
        const auto position = static_cast<std::size_t>(after.position);
        if (position >= count)
            return std::unexpected(SceneDeltaError::targetPositionOutOfRange(
                change.id(), after.position, static_cast<std::int64_t>(count)));
        if (placed.contains(position))
            return std::unexpected(SceneDeltaError::targetPositionCollision(after.position));
        if (mode == SceneDeltaApplicationMode::original) {
            installed.push_back(after.element);
        } else {
            const auto inPlace = recorded.find(change.id());
            auto stamped =
                ElementEdits::successor(inPlace != recorded.end() ? inPlace->second.element : after.element,
                                        after.element, providers);
            if (!stamped)
                return std::unexpected(stamped.error());
            installed.push_back(std::move(*stamped));
        }
        placed.emplace(position, installed.size() - 1);
    }

    std::vector<SceneOrdering::RekeyedElement> rekeyed;
    Scene result = scene;
    if (const std::optional<std::size_t> inPlace = singleInPlaceChange(*this);
        inPlace && fitsBetweenNeighbours(installed.front(), elements, *inPlace)) {
        // One element replaced where it stands: with the scene's keys valid (every scene's are) and the new
        // key fitting its neighbours, the resulting list is valid and needs no repair, and the scene's own
        // replacement installs it without building the whole list again.
        if (!result.replace(std::move(installed.front()), providers))
            return std::unexpected(SceneDeltaError::invalidResultingOrder());
    } else {
        // Slot i holds installed[slotOf[i]], or the next kept element when it is empty.
        constexpr std::size_t emptySlot = static_cast<std::size_t>(-1);
        std::vector<std::size_t> slotOf(count, emptySlot);
        for (const auto& [slot, index] : placed)
            slotOf[slot] = index;
        std::vector<bool> changedAt(elements.size(), false);
        for (const auto& [id, state] : recorded)
            changedAt[static_cast<std::size_t>(state.position)] = true;
        std::vector<Element> list;
        list.reserve(count);
        std::size_t nextKept = 0;
        for (std::size_t slot = 0; slot < count; ++slot) {
            if (slotOf[slot] != emptySlot) {
                list.push_back(std::move(installed[slotOf[slot]]));
                continue;
            }
            while (nextKept < elements.size() && changedAt[nextKept])
                ++nextKept;
            if (nextKept == elements.size())
                return std::unexpected(SceneDeltaError::invalidResultingOrder());
            list.push_back(elements[nextKept++]);
        }

        if (mode == SceneDeltaApplicationMode::original)
            rekeyed = repairKeys(list, providers.clock, providers.random);

        JSONObject files = snapshot.files;
        for (const SceneFileChange& change : fileChanges_)
            files.setValue(change.change().after, change.id());
        DocumentSettings settings = settingsChange_ ? settingsChange_->after : snapshot.settings;

        // The scene checks the keys (valid, strictly increasing) and the identifiers as it installs the list.
        if (auto replaced = result.replaceContents(std::move(list), std::move(settings), std::move(files));
            !replaced) {
            if (const auto* duplicate = std::get_if<SceneMutationError::DuplicateID>(&replaced.error().value))
                return std::unexpected(SceneDeltaError::targetDuplicateID(duplicate->id));
            return std::unexpected(SceneDeltaError::invalidResultingOrder());
        }
    }

    std::vector<ElementChange> applied;
    applied.reserve(elementChanges_.size() + rekeyed.size());
    auto stateInResult = [&result](const ElementID& id) -> std::optional<ElementState> {
        const std::optional<std::size_t> position = result.position(id);
        if (!position)
            return std::nullopt;
        return ElementState{result.snapshot().elements[*position], static_cast<std::int64_t>(*position)};
    };
    std::unordered_set<ElementID> named;
    named.reserve(elementChanges_.size());
    for (const ElementChange& change : elementChanges_) {
        named.insert(change.id());
        std::optional<ElementState> before;
        if (const auto found = recorded.find(change.id()); found != recorded.end())
            before = found->second;
        auto made = ElementChange::make(change.id(), std::move(before), stateInResult(change.id()));
        if (!made)
            return std::unexpected(made.error());
        applied.push_back(std::move(*made));
    }
    // Elements the key repair re-keyed that the delta did not name: recorded so that undoing this change
    // puts their keys back.
    for (const SceneOrdering::RekeyedElement& element : rekeyed) {
        if (named.contains(element.id))
            continue;
        const std::optional<std::size_t> position = scene.position(element.id);
        if (!position)
            continue;
        auto made = ElementChange::make(
            element.id, ElementState{elements[*position], static_cast<std::int64_t>(*position)},
            stateInResult(element.id));
        if (!made)
            return std::unexpected(made.error());
        applied.push_back(std::move(*made));
    }
    std::vector<SceneFileChange> appliedFiles;
    appliedFiles.reserve(fileChanges_.size());
    for (const SceneFileChange& change : fileChanges_) {
        auto made = SceneFileChange::make(change.id(), fileEntry(snapshot.files, change.id()),
                                          fileEntry(result.snapshot().files, change.id()));
        if (!made)
            return std::unexpected(made.error());
        appliedFiles.push_back(std::move(*made));
    }
    std::optional<SettingsChange> appliedSettings;
    if (settingsChange_)
        appliedSettings = SettingsChange{snapshot.settings, result.snapshot().settings};
    auto appliedDelta =
        SceneDelta::make(std::move(applied), std::move(appliedFiles), std::move(appliedSettings));
    if (!appliedDelta)
        return std::unexpected(appliedDelta.error());
    return SceneDeltaApplication{std::move(result), std::move(*appliedDelta)};
}

} // namespace vantiro
