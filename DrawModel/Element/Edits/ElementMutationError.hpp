// Why an edit of an element was refused. The cases carry nothing: the caller knows which element it
// edited, and a refused edit leaves that element as it was.
#pragma once

namespace vantiro {

enum class ElementMutationError {
    // The edit does not apply to the element's kind.
    incompatibleKind,
    // The element is of a type the system does not model and is held as raw JSON.
    unsupportedElement,
    // A line or arrow was given fewer than two points.
    insufficientLinearPoints,
    // A frame, angle, ratio, point or text metric computed by the edit is not finite or cannot be built.
    invalidDerivedGeometry,
    // An ink path is not exactly one segment, or its pressures contradict simulatePressure.
    invalidFreeDrawPayload,
    // The version is already the largest signed 64-bit value.
    versionOverflow,
    // The edit would take a live element outside the range of coordinates a document holds
    // (StorableRange); the store refuses it.
    outsideStorableRange,
};

} // namespace vantiro
