// Why one stored element could not enter the system. The codec reports it as an invariant violation at
// the element's position in the file; the case itself is not kept.
#pragma once

namespace vantiro {

enum class ElementRestoreError {
    // The stored version is below 1.
    invalidVersion,
    // A line or arrow has fewer than two points.
    insufficientLinearPoints,
    // The normalised geometry of a line, arrow or ink stroke cannot be formed, or a stroke breaks the
    // free-draw rule.
    invalidDerivedGeometry,
    // An element of an unknown type has an empty type text.
    emptyUnsupportedType,
};

} // namespace vantiro
