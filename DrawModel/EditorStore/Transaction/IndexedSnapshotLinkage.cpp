/*
 * Copies out the elements an identifier set holds, or those that name an arrow, in scene order
 * whichever path finds them.
 */
#include "DrawModel/EditorStore/Transaction/IndexedSnapshotLinkage.hpp"

#include "DrawModel/Relationships/ArrowNamers.hpp"

#include <algorithm>
#include <cstddef>

namespace vantiro {

std::vector<std::size_t> IndexedSnapshotLinkage::positions(const std::unordered_set<ElementID>& ids) const {
    std::vector<std::size_t> found;
    found.reserve(ids.size());
    // Identifiers the scene lacks are skipped.
    for (const ElementID& id : ids)
        if (const std::optional<std::size_t> position = scene_.position(id))
            found.push_back(*position);
    // A set iterates in no fixed order; ascending positions restore scene order.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<Element> IndexedSnapshotLinkage::elements(const std::unordered_set<ElementID>& ids) const {
    std::vector<Element> found;
    // In a scene of 10 elements, 5 identifiers cause a scan (5 >= 10 / 2), while 4 go through
    // positions().
    forEachElement(ids, [&found](const Element& element) { found.push_back(element); });
    return found;
}

std::vector<Element> IndexedSnapshotLinkage::namers(const ElementID& arrow) const {
    std::vector<Element> found;
    for (const Element& element : scene_.snapshot().elements)
        if (ArrowNamers::names(element, arrow))
            found.push_back(element);
    return found;
}

} // namespace vantiro
