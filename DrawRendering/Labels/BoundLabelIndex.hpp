// Container id to the reference of its label, over a whole element list: built once per whole-scene
// build, and by the scene cache whenever an element that can be a label or hold one changed; then looked
// up by each container. Which text is a container's
// label is the relationships' rule (BoundTextLink); deleted containers and deleted labels have none.
#pragma once

#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawRendering/Labels/BoundLabelReference.hpp"

#include <unordered_map>
#include <vector>

namespace vantiro {

using BoundLabelMap = std::unordered_map<ElementID, BoundLabelReference>;

namespace BoundLabelIndex {
// The same index as one built from BoundTextLink::labelsByContainer, without hashing every element of the
// list: only the ids that containers name in a "text" entry are looked for, and a list without any such
// entry (most drawings have few labels) costs one pass.
template <class Elements> BoundLabelMap make(const Elements& elements) {
    struct Named {
        bool exists = false;
        const Element* text = nullptr; // the last text with the id that is not deleted
    };
    std::vector<const Element*> containers;
    std::unordered_map<ElementID, Named> named;
    for (const Element& element : elements) {
        const auto& bound = element.common().relationships.boundElements;
        if (!bound || bound->empty() || !BoundTextLink::canContain(element))
            continue;
        bool namesText = false;
        for (const BoundElement& entry : *bound) {
            if (BoundTextLink::isTextEntry(entry)) {
                named.try_emplace(entry.id);
                namesText = true;
            }
        }
        if (namesText)
            containers.push_back(&element);
    }
    BoundLabelMap index;
    if (containers.empty())
        return index;
    for (const Element& element : elements) {
        const auto found = named.find(element.id());
        if (found == named.end())
            continue;
        found->second.exists = true;
        if (element.kind().asText() != nullptr && !element.common().isDeleted)
            found->second.text = &element;
    }
    // A container's first text entry naming an element of the list decides; a later container with the
    // same id and a label replaces an earlier one's.
    for (const Element* container : containers) {
        for (const BoundElement& entry : *container->common().relationships.boundElements) {
            if (!BoundTextLink::isTextEntry(entry))
                continue;
            const Named& label = named.at(entry.id);
            if (!label.exists)
                continue;
            if (label.text != nullptr && label.text->kind().asText()->containerID() == container->id())
                index.insert_or_assign(container->id(), BoundLabelReference::forLabel(*label.text));
            break;
        }
    }
    return index;
}
} // namespace BoundLabelIndex

} // namespace vantiro
