#include "DrawPersistence/Codec/DocumentLocation.hpp"

namespace vantiro {

DocumentLocation DocumentLocation::appendingIndex(std::size_t position) const {
    std::vector<Component> components;
    components.reserve(components_.size() + 1);
    components = components_;
    components.push_back(Component::index(position));
    return DocumentLocation(std::move(components));
}

DocumentLocation DocumentLocation::appendingField(std::string_view key) const {
    std::vector<Component> components;
    components.reserve(components_.size() + 1);
    components = components_;
    components.push_back(Component::field(std::string(key)));
    return DocumentLocation(std::move(components));
}

} // namespace vantiro
