// Container id to the reference of its label, over a whole element list: built once per whole-scene
// build, and by the scene cache whenever an element that can be a label or hold one changed; then looked
// up by each container. Which text is a container's
// label is the relationships' rule (BoundTextLink); deleted containers and deleted labels have none.
#pragma once

#include "DrawModel/Relationships/BoundTextLink.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawRendering/Labels/BoundLabelReference.hpp"

#include <unordered_map>

namespace vantiro {

using BoundLabelMap = std::unordered_map<ElementID, BoundLabelReference>;

namespace BoundLabelIndex {
template <class Elements> BoundLabelMap make(const Elements& elements) {
    BoundLabelMap index;
    for (const auto& [container, label] : BoundTextLink::labelsByContainer(elements))
        index.emplace(container, BoundLabelReference::forLabel(label));
    return index;
}
} // namespace BoundLabelIndex

} // namespace vantiro
