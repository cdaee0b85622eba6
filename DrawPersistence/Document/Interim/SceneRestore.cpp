/*
 * Builds a scene from decoded elements, repairing what would clash. Repeated ids are replaced
 * first, then order keys are assigned, and only then is the snapshot made into a scene. Both
 * repairs add to one diagnostics list, so id reports precede key reports.
 */
#include "DrawPersistence/Document/Interim/SceneRestore.hpp"

#include "DrawModel/Ordering/OrderKeyRepair.hpp"

#include <string>
#include <unordered_set>

namespace SceneRestore {

namespace {
// Asks the provider for up to eight ids, then stops relying on it and lengthens the last candidate
// instead. For "a" at position 3 that gives "a-3", then "a-3-3"; the text grows each round and the
// used set is finite, so the loop ends.
ElementID uniqueID(std::int64_t position, const std::unordered_set<ElementID>& used,
                   const ElementIDProvider& ids) {
    ElementID candidate = ids.makeID();
    for (int attempt = 1; attempt < 8 && used.contains(candidate); ++attempt)
        candidate = ids.makeID();
    if (!used.contains(candidate))
        return candidate;
    std::string text = candidate.rawValue();
    const std::string suffix = "-" + std::to_string(position);
    do
        text += suffix;
    while (used.contains(*ElementID::fromRawValue(text)));
    return *ElementID::fromRawValue(text);
}
} // namespace

SceneRestoreResult restore(std::vector<Element> elements, DocumentSettings settings, JSONObject files,
                           JSONObject envelopeExtraProperties, const ElementProviders& providers) {
    std::unordered_set<ElementID> used;
    used.reserve(elements.size());
    std::vector<SceneRestoreDiagnostic> diagnostics;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const ElementID original = elements[i].id();
        // The first holder of an id keeps it: with a, b, a only the third element is changed.
        if (used.insert(original).second)
            continue;
        ElementID fresh = uniqueID(static_cast<std::int64_t>(i), used, providers.ids);
        used.insert(fresh);
        ElementCommon common = elements[i].common();
        common.id = fresh;
        elements[i] = elements[i].withCommon(std::move(common));
        diagnostics.push_back(
            {SceneRestoreDiagnostic::DuplicateIDReassigned{original, fresh, static_cast<std::int64_t>(i)}});
    }
    const std::vector<SceneOrdering::IndexGroup> groups = SceneOrdering::indexGroups(elements);
    std::expected<SceneOrdering::KeyAssignment, FractionalIndexError> assigned =
        SceneOrdering::assignIndices(elements, groups, providers.clock, providers.random);
    // When assigning keys fails, all of them are made anew, so the restore goes on instead of
    // returning an error.
    SceneOrdering::KeyAssignment keys =
        assigned ? std::move(*assigned)
                 : SceneOrdering::reassignAllIndices(elements, providers.clock, providers.random);
    for (const SceneOrdering::RekeyedElement& rekeyed : keys.report)
        diagnostics.push_back({SceneRestoreDiagnostic::InvalidIndexRepaired{
            rekeyed.id, static_cast<std::int64_t>(rekeyed.position)}});
    // The result is dereferenced on the strength of the repairs above, so both must stay ahead of
    // this step.
    Scene scene =
        *Scene::fromSnapshot(SceneSnapshot{ElementList(std::move(keys.elements)), std::move(settings),
                                           std::move(files), std::move(envelopeExtraProperties)});
    return {std::move(scene), std::move(diagnostics)};
}

} // namespace SceneRestore
