// The common record that test and benchmark elements are built from: the default style, no custom data
// and no link. The identity, geometry, stamps and relationships stay each caller's choice, since many tests
// compare exactly those.
#pragma once

#include "DrawModel/Element/ElementCommon.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vantiro::TestElements {

struct CommonFields {
    ElementGeometry geometry{};
    std::int64_t seed = 1;
    std::int64_t version = 1;
    std::int64_t versionNonce = 0;
    std::int64_t updated = 0;
    ElementRelationships relationships = ElementRelationships::empty();
    std::optional<FractionalIndex> index = std::nullopt;
    bool locked = false;
    bool isDeleted = false;
};

inline ElementCommon common(ElementID id, CommonFields fields) {
    return ElementCommon{
        .id = std::move(id),
        .index = std::move(fields.index),
        .geometry = fields.geometry,
        .style = ElementStyle::defaults(),
        .seed = fields.seed,
        .version = fields.version,
        .versionNonce = fields.versionNonce,
        .updated = fields.updated,
        .relationships = std::move(fields.relationships),
        .customData = std::nullopt,
        .link = std::nullopt,
        .locked = fields.locked,
        .isDeleted = fields.isDeleted,
    };
}

inline ElementCommon common(const std::string& id, CommonFields fields) {
    return common(*ElementID::fromRawValue(id), std::move(fields));
}

} // namespace vantiro::TestElements
