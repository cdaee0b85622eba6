// The fields every element has whatever its kind: identity, order key, geometry, style, the version
// stamps, relationships and the stored extras. Built unchecked; the builders of elements keep the
// invariants (non-empty unique id, version at least 1).
#pragma once

#include "DrawModel/Element/ModelHash.hpp"
#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/Element/Records/ElementRelationships.hpp"
#include "DrawModel/Element/Records/ElementStyle.hpp"
#include "DrawModel/FractionalIndex/FractionalIndex.hpp"
#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawModel/Values/ElementID.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace vantiro {

struct ElementCommon {
    ElementID id;
    // None until the scene gives the element its place in the z-order.
    std::optional<FractionalIndex> index;
    ElementGeometry geometry;
    ElementStyle style;
    std::int64_t seed = 0;
    std::int64_t version = 1;
    std::int64_t versionNonce = 0;
    // Milliseconds since 1970 when the version was last set.
    std::int64_t updated = 0;
    ElementRelationships relationships;
    // Absent and empty are different stored values.
    std::optional<JSONObject> customData;
    std::optional<std::string> link;
    bool locked = false;
    // A tombstone: kept in the scene and in files, left out of the visible order.
    bool isDeleted = false;

    friend bool operator==(const ElementCommon& a, const ElementCommon& b);
};

} // namespace vantiro

template <> struct std::hash<vantiro::ElementCommon> {
    std::size_t operator()(const vantiro::ElementCommon& common) const {
        return vantiro::detail::ModelHash::of(common.id, common.index, common.geometry, common.style,
                                              common.seed, common.version, common.versionNonce,
                                              common.updated, common.relationships, common.customData,
                                              common.link, common.locked, common.isDeleted);
    }
};
