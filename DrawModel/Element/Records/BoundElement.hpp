// A back-reference from a shape or arrow to an element bound to it: an arrow attached to it or its text
// label. The type is kept as stored; the system writes "arrow" and "text".
#pragma once

#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/OpenString.hpp"

namespace vantiro {

struct BoundElement {
    ElementID id;
    OpenString type;
    JSONObject extraProperties;

    bool operator==(const BoundElement&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::BoundElement> {
    std::size_t operator()(const vantiro::BoundElement& bound) const {
        return vantiro::detail::ModelHash::of(bound.id, bound.type, bound.extraProperties);
    }
};
