// The common record of a plain benchmark element: default style, first version, no relationships.
#pragma once

#include "DrawModel/Element/ElementCommon.hpp"
#include "tests/Common/ElementRecords.hpp"

#include <cstdint>
#include <string>

namespace vantiro::BenchElements {

inline ElementCommon plainCommon(const std::string& id, ElementGeometry geometry, std::int64_t updated = 0) {
    return TestElements::common(
        id, {.geometry = geometry, .seed = 1, .version = 1, .versionNonce = 1, .updated = updated});
}

// Shape `i` of a 100-wide lattice of 20-unit cells, slightly turned.
inline ElementGeometry latticeGeometry(int i) {
    return ElementGeometry{*Rect::make(i % 100 * 20, i / 100 * 20, 15, 15), *Angle::make(0.001 * (i % 7))};
}

} // namespace vantiro::BenchElements
