/*
 * Assembles a delta from element, file and settings changes and brings them into one canonical
 * form. make refuses repeated elements, drops no-ops and notes whether the rest is in order;
 * makeFromSettled then handles files and settings and sorts where needed. Inverting builds a new
 * delta directly from the stored changes, without going through these checks again.
 */
#include "DrawModel/EditorStore/Delta/SceneDelta.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace vantiro {

namespace {

void sortCanonically(std::vector<ElementChange>& changes) {
    std::sort(changes.begin(), changes.end(), canonicallyPrecedes);
}

} // namespace

std::expected<SceneDelta, SceneDeltaError> SceneDelta::make(std::vector<ElementChange> elementChanges,
                                                            std::vector<SceneFileChange> fileChanges,
                                                            std::optional<SettingsChange> settingsChange) {
    // Repeats are looked for before no-ops are dropped, so two changes of one element are refused
    // even if one of them changes nothing.
    std::unordered_set<ElementID> ids;
    ids.reserve(elementChanges.size());
    for (const ElementChange& change : elementChanges)
        if (!ids.insert(change.id()).second)
            return std::unexpected(SceneDeltaError::duplicateChange(change.id()));

    // The no-ops go and the order is checked in one pass; changes built in committed order are then
    // not sorted at all.
    bool inOrder = true;
    // Marks where the next surviving change goes. It does not run ahead of the reading position,
    // so the list is compacted in its own storage.
    auto kept = elementChanges.begin();
    for (auto change = elementChanges.begin(); change != elementChanges.end(); ++change) {
        if (change->isNoOp())
            continue;
        // Compares with the last survivor, not the previous entry: with positions 2, a no-op, then
        // 5, the 5 is tested against 2. This has to happen before the move below empties *change.
        if (kept != elementChanges.begin() && canonicallyPrecedes(*change, *(kept - 1)))
            inOrder = false;
        // Until the first no-op is dropped both iterators are equal, and the test avoids moving a
        // change onto itself.
        if (kept != change)
            *kept = std::move(*change);
        ++kept;
    }
    elementChanges.erase(kept, elementChanges.end());
    return makeFromSettled(std::move(elementChanges), inOrder, std::move(fileChanges),
                           std::move(settingsChange));
}

// Takes the caller's word that element identifiers are unique, no-ops are gone and
// inCanonicalOrder is true only for a sorted list; only the file changes are checked for repeats.
std::expected<SceneDelta, SceneDeltaError>
SceneDelta::makeFromSettled(std::vector<ElementChange> elementChanges, bool inCanonicalOrder,
                            std::vector<SceneFileChange> fileChanges,
                            std::optional<SettingsChange> settingsChange) {
    std::unordered_set<std::string> keys;
    for (const SceneFileChange& change : fileChanges)
        if (!keys.insert(change.id()).second)
            return std::unexpected(SceneDeltaError::duplicateFileChange(change.id()));

    if (!inCanonicalOrder)
        sortCanonically(elementChanges);
    // Identifiers were just found unique, so this order has no ties and does not depend on the
    // order given.
    std::sort(fileChanges.begin(), fileChanges.end(),
              [](const SceneFileChange& a, const SceneFileChange& b) { return a.id() < b.id(); });
    // Settings that end as they began are dropped, as element no-ops are.
    if (settingsChange && settingsChange->before == settingsChange->after)
        settingsChange.reset();
    return SceneDelta(std::move(elementChanges), std::move(fileChanges), std::move(settingsChange));
}

// The identifiers come in the order of the stored changes, each once.
std::vector<ElementID> SceneDelta::elementIDs() const {
    std::vector<ElementID> ids;
    ids.reserve(elementChanges_.size());
    for (const ElementChange& change : elementChanges_)
        ids.push_back(change.id());
    return ids;
}

SceneDelta SceneDelta::inverted() const {
    std::vector<ElementChange> elementChanges;
    elementChanges.reserve(elementChanges_.size());
    for (const ElementChange& change : elementChanges_)
        elementChanges.push_back(change.inverted());
    // Inverting swaps before and after, and the position to sort by is taken from before. A move
    // from 5 to 1 sorts at 5 but its inverse sorts at 1, so the old order may no longer hold.
    sortCanonically(elementChanges);
    std::vector<SceneFileChange> fileChanges;
    fileChanges.reserve(fileChanges_.size());
    for (const SceneFileChange& change : fileChanges_)
        fileChanges.push_back(change.inverted());
    std::optional<SettingsChange> settingsChange;
    if (settingsChange_)
        settingsChange = settingsChange_->inverted();
    return SceneDelta(std::move(elementChanges), std::move(fileChanges), std::move(settingsChange));
}

} // namespace vantiro
