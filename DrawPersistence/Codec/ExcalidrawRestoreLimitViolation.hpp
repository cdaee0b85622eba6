// Which restore limit a load broke, the limit's value, the value that broke it and, where the violation
// has a place in the document, that place. The two magnitude limits have no kind: they are repaired.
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
