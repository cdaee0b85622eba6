// The rare extremes the runs reach and the failures the system owes them: an element whose version can
// rise no further refuses every edit (versionOverflow) and every replay that would raise it
// (metadataOverflow, the history kept); an integer with no exact double-precision value cannot be written
// (integerNotExactlyRepresentable), so neither a save nor a copy of it succeeds; a line, arrow or triangle
// (written as a line) whose points span more than a file may hold (the linear extent of the restore limits)
// reads back as a deleted stub with one unsafeGeometryRepaired, so a save of a scene where one is live is
// refused (outputLimitExceeded, linearExtent), a deleted one loads deleted, and a paste refuses it
// (deletedMember). No edit keeps lines within that extent: resizes reach it.
#pragma once

#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Scene/SceneSnapshot.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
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

// Measured as the reader measures: the bounding box of the points as stored, relative to the frame; a
// triangle's are the corners of its frame.
inline bool beyondLinearExtent(const Element& element) {
    const double limit = ExcalidrawRestoreLimits::defaults().maximumLinearExtent();
    if (element.kind().which() == ElementKind::Case::triangle) {
        const Rect& frame = element.common().geometry.frame;
        return frame.width().value() > limit || frame.height().value() > limit;
    }
    const LinearElement* linear = element.kind().asLinear();
    if (linear == nullptr)
        return false;
    const std::vector<Point>& points = linear->points();
    const auto [minX, maxX] = std::ranges::minmax(points, {}, [](const Point& p) { return p.x.value(); });
    const auto [minY, maxY] = std::ranges::minmax(points, {}, [](const Point& p) { return p.y.value(); });
    return maxX.x.value() - minX.x.value() > limit || maxY.y.value() - minY.y.value() > limit;
}

// Of a span of elements or a snapshot's element list.
template <typename Elements> std::size_t countBeyondLinearExtent(const Elements& elements) {
    std::size_t count = 0;
    for (const Element& element : elements)
        count += beyondLinearExtent(element) ? 1 : 0;
    return count;
}

// The position of the first live one, which a save is refused for.
inline std::optional<std::size_t> firstLiveBeyondLinearExtent(const SceneSnapshot& snapshot) {
    for (std::size_t k = 0; k < snapshot.elements.size(); ++k)
        if (!snapshot.elements[k].common().isDeleted && beyondLinearExtent(snapshot.elements[k]))
            return k;
    return std::nullopt;
}

} // namespace Conformance::Extremes

} // namespace vantiro
