// Why the factory could not make an element, or why a line's or stroke's points could not be brought
// into frame-relative form. Restore and the edits translate these into their own errors.
#pragma once

namespace vantiro {

enum class ElementFactoryError {
    insufficientLinearPoints,
    invalidDerivedGeometry,
    invalidTextMetrics,
    emptyUnsupportedType,
    invalidFreeDrawPayload,
};

} // namespace vantiro
