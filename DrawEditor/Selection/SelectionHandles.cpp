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
