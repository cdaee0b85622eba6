// An element of a type the system does not model, kept whole as the stored object so that it survives a
// load and save untouched. The bounds are the frame as far as one could be read from the object.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <optional>
#include <string>

namespace vantiro {

struct UnsupportedElement {
    // Never empty in an element; the builders refuse an empty type.
    std::string type;
    JSONObject rawObject;
    std::optional<Rect> bestEffortBounds;

    friend bool operator==(const UnsupportedElement& a, const UnsupportedElement& b) {
        return Unicode::canonicallyEqual(a.type, b.type) && a.rawObject == b.rawObject &&
               a.bestEffortBounds == b.bestEffortBounds;
    }
};

} // namespace vantiro

template <> struct std::hash<vantiro::UnsupportedElement> {
    std::size_t operator()(const vantiro::UnsupportedElement& unsupported) const {
        return vantiro::detail::ModelHash::of(unsupported.type, unsupported.rawObject,
                                              unsupported.bestEffortBounds);
    }
};
