// Which restore limit a load broke, the limit's value, the value that broke it and, where the violation
// has a place in the document, that place. A load repairs what breaks the two magnitude limits instead of
// failing; their kinds, coordinateMagnitude and linearExtent, are reported only by the writer, which
// refuses a live element the reader would change or delete for them.
#pragma once

#include "DrawPersistence/Codec/DocumentLocation.hpp"

#include <cstdint>
#include <optional>

namespace vantiro {

// In this order.
enum class ExcalidrawRestoreLimitKind {
    documentBytes,
    nestingDepth,
    stringBytes,
    elementCount,
    pointsPerElement,
    totalPoints,
    pressuresPerElement,
    totalPressures,
    coordinateMagnitude,
    linearExtent,
};

struct ExcalidrawRestoreLimitViolation {
    ExcalidrawRestoreLimitKind kind;
    std::int64_t maximum;
    std::int64_t observed;
    // Absent for the document's size and its nesting depth.
    std::optional<DocumentLocation> location;

    bool operator==(const ExcalidrawRestoreLimitViolation&) const = default;
};

} // namespace vantiro
