#include "DrawPersistence/Elements/LocationPath.hpp"

#include <algorithm>
#include <vector>

namespace vantiro {

DocumentLocation LocationPath::materialized() const {
    std::vector<DocumentLocation::Component> components;
    for (const LocationPath* step = this; step->parent_ != nullptr; step = step->parent_)
        components.push_back(step->isIndex_ ? DocumentLocation::Component::index(step->position_)
                                            : DocumentLocation::Component::field(std::string(step->key_)));
    std::reverse(components.begin(), components.end());
    return DocumentLocation(std::move(components));
}

} // namespace vantiro
