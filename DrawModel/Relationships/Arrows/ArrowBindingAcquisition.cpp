/*
 * Compares whether a shape names the arrow with whether it should, and edits a copy of its
 * back-reference list only when the two differ.
 */
#include "DrawModel/Relationships/Arrows/ArrowBindingAcquisition.hpp"

#include "DrawModel/Element/Edits/CommonEdits.hpp"

namespace vantiro {

namespace ArrowBindingAcquisition::detail {

std::expected<std::optional<Element>, ElementMutationError>
reconcileCandidate(const Element& candidate, const ElementID& arrow, bool wants, const ClockProvider& clock,
                   const RandomProvider& random) {
    const bool names = ArrowBindingLink::isNamer(candidate, arrow);
    // Agreement leaves before any edit, so a shape already in step is not re-issued.
    if (wants == names)
        return std::nullopt;
    const ElementRelationships& current = candidate.common().relationships;
    std::vector<BoundElement> entries = current.boundElements.value_or(std::vector<BoundElement>{});
    if (wants) {
        entries.push_back(BoundElement{arrow, OpenString{"arrow"}, JSONObject()});
    } else {
        // Every matching entry goes, since one left over would keep isNamer true; an entry with
        // the same identifier but another type stays.
        std::erase_if(entries, [&arrow](const BoundElement& entry) {
            return entry.id == arrow && entry.type.rawValue == "arrow";
        });
    }
    // The list stays present even when it becomes empty: absent and empty are
    // different stored values.
    ElementRelationships relationships{current.groupIDs, current.frameID, std::move(entries)};
    Element reissued = VANTIRO_TRY(
        ElementMutation::replaceRelationships(candidate, std::move(relationships), clock, random));
    return reissued;
}

} // namespace ArrowBindingAcquisition::detail

} // namespace vantiro
