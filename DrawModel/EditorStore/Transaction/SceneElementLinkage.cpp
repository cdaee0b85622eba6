/*
 * Turns identifiers into positions through the scene's index, sorts them and copies the elements
 * out; finding what names an arrow tests every element instead.
 */
#include "DrawModel/EditorStore/Transaction/SceneElementLinkage.hpp"

#include "DrawModel/Relationships/ArrowNamers.hpp"

#include <algorithm>
#include <cstddef>

std::vector<Element> SceneElementLinkage::elements(const std::unordered_set<ElementID>& ids) const {
    std::vector<std::size_t> positions;
    positions.reserve(ids.size());
    // An identifier the scene lacks adds nothing to the result.
    for (const ElementID& id : ids)
        if (const std::optional<std::size_t> position = scene_.position(id))
            positions.push_back(*position);
    // The set's iteration order is arbitrary: positions 7, 2, 5 become 2, 5, 7, which is scene
    // order.
    std::sort(positions.begin(), positions.end());
    std::vector<Element> found;
    found.reserve(positions.size());
    for (std::size_t position : positions)
        found.push_back(scene_.snapshot().elements[position]);
    return found;
}

std::vector<Element> SceneElementLinkage::namers(const ElementID& arrow) const {
    std::vector<Element> found;
    for (const Element& element : scene_.snapshot().elements)
        if (ArrowNamers::names(element, arrow))
            found.push_back(element);
    return found;
}
