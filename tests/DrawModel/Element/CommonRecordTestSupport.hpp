// The common record the element tests start from: default style, no relationships, and stamps (seed 42,
// version 7, nonce 9, updated 1000) that no edit or provider would produce, so a changed stamp shows.
#pragma once

#include "DrawGeometry/Angle.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/ElementCommon.hpp"
#include "tests/Common/ElementRecords.hpp"

#include <optional>
#include <utility>

namespace vantiro {

namespace TestRecords {

inline ElementCommon common(ElementID id, Rect frame, Angle angle) {
    return TestElements::common(std::move(id), {.geometry = ElementGeometry{frame, angle},
                                                .seed = 42,
                                                .version = 7,
                                                .versionNonce = 9,
                                                .updated = 1000});
}

} // namespace TestRecords

} // namespace vantiro
