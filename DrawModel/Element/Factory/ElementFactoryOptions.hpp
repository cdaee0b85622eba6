// The caller's choices for a new element: style, angle, relationships, custom data, link, lock and the
// element-level unknown keys. The drawing tools fill it from the drawing defaults.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Element/Records/ElementRelationships.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "Platform/Unicode/Unicode.hpp"

#include <optional>
#include <string>

namespace vantiro {

struct ElementFactoryOptions {
    ElementStyle style = ElementStyle::defaults();
    // For lines, arrows and ink also the angle of the normalised geometry.
    Angle angle;
    ElementRelationships relationships = ElementRelationships::empty();
    // A triangle's custom data gains the triangle marker.
    std::optional<JSONObject> customData;
    std::optional<std::string> link;
    bool locked = false;
    // The element's own unknown keys, not a payload's.
    JSONObject extraProperties;

    friend bool operator==(const ElementFactoryOptions& a, const ElementFactoryOptions& b) {
        const bool sameLink = a.link.has_value() == b.link.has_value() &&
                              (!a.link || Unicode::canonicallyEqual(*a.link, *b.link));
        return a.style == b.style && a.angle == b.angle && a.relationships == b.relationships &&
               a.customData == b.customData && sameLink && a.locked == b.locked &&
               a.extraProperties == b.extraProperties;
    }
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementFactoryOptions> {
    std::size_t operator()(const vantiro::ElementFactoryOptions& options) const {
        return vantiro::detail::ModelHash::of(options.style, options.angle, options.relationships,
                                              options.customData, options.link, options.locked,
                                              options.extraProperties);
    }
};
