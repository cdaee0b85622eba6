/*
 * Answers the linkage questions by scanning the snapshot's list on each call, with no index to
 * build or keep current. The copying answers, element and elements, are built on the lending ones,
 * find and forEachElement.
 */
#include "DrawModel/Relationships/SnapshotLinkage.hpp"

#include "DrawModel/Relationships/ArrowNamers.hpp"

namespace vantiro {

std::optional<Element> SnapshotLinkage::element(const ElementID& id) const {
    if (const Element* found = find(id))
        return *found;
    return std::nullopt;
}

// The first match wins if an identifier repeats, whereas SceneLinkage answers with the last.
const Element* SnapshotLinkage::find(const ElementID& id) const {
    for (const Element& element : snapshot_.elements)
        if (element.id() == id)
            return &element;
    return nullptr;
}

std::vector<Element> SnapshotLinkage::elements(const std::unordered_set<ElementID>& ids) const {
    std::vector<Element> found;
    forEachElement(ids, [&found](const Element& element) { found.push_back(element); });
    return found;
}

std::vector<Element> SnapshotLinkage::namers(const ElementID& arrow) const {
    std::vector<Element> found;
    // Each element is tested once, so several entries for the same arrow still list it once.
    for (const Element& element : snapshot_.elements)
        if (ArrowNamers::names(element, arrow))
            found.push_back(element);
    return found;
}

} // namespace vantiro
