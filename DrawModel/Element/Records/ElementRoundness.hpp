// How an element's corners are rounded, exactly as stored: the type number, an optional value and the
// keys of the stored roundness object that the system does not model.
#pragma once

#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/OpenInteger.hpp"

#include <optional>

namespace vantiro {

struct ElementRoundness {
    OpenInteger type;
    std::optional<Scalar> value;
    JSONObject extraProperties;

    bool operator==(const ElementRoundness&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementRoundness> {
    std::size_t operator()(const vantiro::ElementRoundness& roundness) const {
        return vantiro::detail::ModelHash::of(roundness.type, roundness.value, roundness.extraProperties);
    }
};
