#include "DrawEditor/Selection/SelectionHandles.hpp"

namespace vantiro {

std::optional<ElementID> SelectionHandleTarget::elementID() const {
    if (const ElementID* id = std::get_if<ElementID>(&value_))
        return *id;
    return std::nullopt;
}

std::unordered_set<ElementID> SelectionHandleTarget::ids() const {
    if (const ElementID* id = std::get_if<ElementID>(&value_))
        return {*id};
    return std::get<std::unordered_set<ElementID>>(value_);
}

std::size_t SelectionHandleTarget::hash() const {
    if (const ElementID* id = std::get_if<ElementID>(&value_))
        return std::hash<ElementID>{}(*id);
    // A sum is the same whatever order the set visits its members in; the constant tells a one-element
    // selection from an element target.
    std::size_t sum = 0x9e3779b97f4a7c15ULL;
    for (const ElementID& id : std::get<std::unordered_set<ElementID>>(value_))
        sum += std::hash<ElementID>{}(id);
    return sum;
}

std::optional<SelectionBoxHandleKind> SelectionPressedHandle::boxKind() const {
    if (const SelectionBoxHandleKind* kind = std::get_if<SelectionBoxHandleKind>(&value_))
        return *kind;
    return std::nullopt;
}

std::optional<LinearEndpoint> SelectionPressedHandle::linearEndpoint() const {
    if (const LinearEndpoint* endpoint = std::get_if<LinearEndpoint>(&value_))
        return *endpoint;
    return std::nullopt;
}

} // namespace vantiro
