// Why a label could not be laid out in its container, and what the bound-text operations can fail with:
// their own errors, an element edit's, or the element factory's for a new label.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "DrawModel/Element/Factory/ElementFactoryError.hpp"
#include "Platform/ErrorUnion.hpp"

#include <cstdint>

namespace vantiro {

enum class BoundTextEditErrorKind : std::uint8_t {
    // The label is not a text, or the container is deleted or cannot hold a label.
    notABoundPair,
    noUsableWidth,
    // The engine did not lay the text out, or gave no positive finite last baseline.
    layoutFailed,
    invalidGeometry,
    invalidPayload,
};

struct BoundTextEditError : ErrorUnion<BoundTextEditErrorKind, ElementMutationError, ElementFactoryError> {
    using ErrorUnion::ErrorUnion;
};

} // namespace vantiro
