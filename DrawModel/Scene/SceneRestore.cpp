#include "DrawModel/Scene/SceneRestore.hpp"

#include "DrawModel/Ordering/OrderKeyRepair.hpp"
#include "DrawModel/Scene/ElementList.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "Platform/Expected.hpp"

#include <cstddef>
#include <string>
#include <utility>

namespace vantiro {

namespace {

// How many answers of the identifier provider a duplicate may cost before the position suffix takes over.
constexpr int providerAttempts = 8;

// An identifier not in use for the element at the position: the first of up to eight of the provider's
// answers that is free, else the eighth answer with "-" and the position appended as often as it takes.
ElementID uniqueID(std::int64_t position, const ScenePositionIndex& used, const ElementIDProvider& ids) {
    const auto isUsed = [&used](const ElementID& id) { return used.contains(id); };
    ElementID candidate = ids.makeID();
    for (int attempt = 1; attempt < providerAttempts && isUsed(candidate); ++attempt)
        candidate = ids.makeID();
    if (!isUsed(candidate))
        return candidate;
    // A provider that keeps answering identifiers in use cannot stall the load: the suffix always leads to
    // a free identifier, the set being finite.
    std::string suffix = "-";
    suffix += std::to_string(position);
    std::string text = candidate.rawValue();
    do {
        text += suffix;
        candidate = VANTIRO_MUST(ElementID::fromRawValue(text));
    } while (isUsed(candidate));
    return candidate;
}

} // namespace

SceneRestoreResult Scene::restore(std::vector<Element> elements, DocumentSettings settings, JSONObject files,
                                  JSONObject envelopeExtraProperties, const ElementProviders& providers) {
    // The scene's index is built here, as the identifiers are checked: each is hashed once, and an
    // identifier reassigned below is entered under its new name. Key repair moves no element.
    ScenePositionIndex positions(elements.size());
    std::vector<SceneRestoreDiagnostic> diagnostics;

    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (positions.insertIfAbsent(elements[i].id(), i))
            continue;
        const auto position = static_cast<std::int64_t>(i);
        ElementID fresh = uniqueID(position, positions, providers.ids);
        // Only the identifier changes: the element is the stored one under a new name, not an edit.
        ElementID original = elements[i].id();
        elements[i].editCommon([&fresh](ElementCommon& common) { common.id = fresh; });
        positions.insertIfAbsent(fresh, i);
        diagnostics.push_back(
            SceneRestoreDiagnostic::duplicateIDReassigned(std::move(original), std::move(fresh), position));
    }

    const std::vector<SceneOrdering::IndexGroup> groups = SceneOrdering::indexGroups(elements);
    if (!groups.empty()) {
        std::vector<SceneOrdering::RekeyedElement> report =
            SceneOrdering::repairInvalidIndicesInPlace(elements, groups, providers.clock, providers.random);
        for (SceneOrdering::RekeyedElement& rekeyed : report)
            diagnostics.push_back(SceneRestoreDiagnostic::invalidIndexRepaired(
                std::move(rekeyed.id), static_cast<std::int64_t>(rekeyed.position)));
    }

    SceneSnapshot snapshot{ElementList(std::move(elements)), std::move(settings), std::move(files),
                           std::move(envelopeExtraProperties)};
    return SceneRestoreResult{Scene(std::move(snapshot), std::move(positions), SceneRevision{}),
                              std::move(diagnostics)};
}

} // namespace vantiro
