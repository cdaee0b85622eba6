// The rare extremes the runs reach and the failures the system owes them: an element whose version can
// rise no further refuses every edit (versionOverflow) and every replay that would raise it
// (metadataOverflow, the history kept); an integer with no exact double-precision value cannot be written
// (integerNotExactlyRepresentable), so neither a save nor a copy of it succeeds.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"

#include <cstdint>
#include <limits>
#include <span>

namespace vantiro {

namespace Conformance::Extremes {

inline constexpr std::int64_t largestVersion = std::numeric_limits<std::int64_t>::max();

// Within a few edits of the largest version: one step's edit and the repairs after it can reach it.
inline bool nearLargestVersion(const SceneSnapshot& snapshot) {
    for (const Element& element : snapshot.elements)
        if (element.common().version >= largestVersion - 16)
            return true;
    return false;
}

// Whether the integer survives the trip through a double that files store.
inline bool writable(std::int64_t value) {
    const double stored = static_cast<double>(value);
    return stored >= -9223372036854775808.0 && stored < 9223372036854775808.0 &&
           static_cast<std::int64_t>(stored) == value;
}

inline bool writable(const Element& element) {
    const ElementCommon& c = element.common();
    if (!writable(c.seed) || !writable(c.version) || !writable(c.versionNonce) || !writable(c.updated) ||
        !writable(c.style.roughness().rawValue))
        return false;
    return !c.style.roundness() || writable(c.style.roundness()->type.rawValue);
}

inline bool writable(std::span<const Element> elements) {
    for (const Element& element : elements)
        if (!writable(element))
            return false;
    return true;
}
inline bool writable(const SceneSnapshot& snapshot) {
    for (const Element& element : snapshot.elements)
        if (!writable(element))
            return false;
    return true;
}

} // namespace Conformance::Extremes

} // namespace vantiro
