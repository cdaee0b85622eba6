// Hashing and equality for tables keyed by pointers to identifiers held elsewhere (inside the elements of
// a list that outlives the table), so that building the table copies no identifier; lookups take an
// ElementID directly.
#pragma once

#include "DrawModel/Values/ElementID.hpp"

#include <cstddef>
#include <functional>

namespace vantiro {

struct ElementIDPointerHash {
    using is_transparent = void;
    std::size_t operator()(const ElementID* id) const { return std::hash<ElementID>{}(*id); }
    std::size_t operator()(const ElementID& id) const { return std::hash<ElementID>{}(id); }
};

struct ElementIDPointerEqual {
    using is_transparent = void;
    bool operator()(const ElementID* a, const ElementID* b) const { return *a == *b; }
    bool operator()(const ElementID* a, const ElementID& b) const { return *a == b; }
    bool operator()(const ElementID& a, const ElementID* b) const { return a == *b; }
};

} // namespace vantiro
