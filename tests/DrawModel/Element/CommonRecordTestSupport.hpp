// The common record the element tests start from: default style, no relationships, and stamps (seed 42,
// version 7, nonce 9, updated 1000) that no edit or provider would produce, so a changed stamp shows.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/ElementCommon.hpp"

#include <optional>
#include <utility>

namespace vantiro {

namespace TestRecords {

inline ElementCommon common(ElementID id, Rect frame, Angle angle) {
    return ElementCommon{
        .id = std::move(id),
        .index = std::nullopt,
        .geometry = ElementGeometry{frame, angle},
        .style = ElementStyle::defaults(),
        .seed = 42,
        .version = 7,
        .versionNonce = 9,
        .updated = 1000,
        .relationships = ElementRelationships::empty(),
        .customData = std::nullopt,
        .link = std::nullopt,
        .locked = false,
        .isDeleted = false,
    };
}

} // namespace TestRecords

} // namespace vantiro
