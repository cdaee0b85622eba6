// One end of a line or arrow attached to a shape. Focus, gap and mode are carried as stored; the fixed
// point is the bound position as a ratio of the target's frame.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/ElementID.hpp"
#include "DrawModel/Values/OpenString.hpp"

#include <optional>

namespace vantiro {

struct ElementBinding {
    ElementID elementID;
    std::optional<Scalar> focus;
    std::optional<Scalar> gap;
    std::optional<Point> fixedPoint;
    std::optional<OpenString> mode;
    JSONObject extraProperties;

    bool operator==(const ElementBinding&) const = default;
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementBinding> {
    std::size_t operator()(const vantiro::ElementBinding& binding) const {
        return vantiro::detail::ModelHash::of(binding.elementID, binding.focus, binding.gap,
                                              binding.fixedPoint, binding.mode, binding.extraProperties);
    }
};
