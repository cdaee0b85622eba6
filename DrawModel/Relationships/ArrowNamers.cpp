/*
 * Reads an element's optional back-reference list through one shared entry test, so the yes/no
 * query and the listing query cannot disagree about which entries count. An absent list answers
 * like an empty one.
 */
#include "DrawModel/Relationships/ArrowNamers.hpp"

#include <algorithm>

namespace vantiro {

namespace ArrowNamers {

bool isArrowEntry(const BoundElement& entry) {
    return entry.type.rawValue == "arrow";
}

bool names(const Element& element, const ElementID& arrow) {
    const auto& bound = element.common().relationships.boundElements;
    if (!bound)
        return false;
    return std::ranges::any_of(
        *bound, [&arrow](const BoundElement& entry) { return isArrowEntry(entry) && entry.id == arrow; });
}

// Entries a, b, a, all of type "arrow", give a, b.
std::vector<ElementID> arrowIDsNamed(const Element& element) {
    std::vector<ElementID> arrows;
    const auto& bound = element.common().relationships.boundElements;
    if (!bound)
        return arrows;
    // Back-reference lists are short: a linear search for repeats beats building a set.
    for (const BoundElement& entry : *bound)
        if (isArrowEntry(entry) && std::ranges::find(arrows, entry.id) == arrows.end())
            arrows.push_back(entry.id);
    return arrows;
}

} // namespace ArrowNamers

} // namespace vantiro
