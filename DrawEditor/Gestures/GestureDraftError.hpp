// What computing a gesture's draft can fail with: the grid snapping, the shape and line arithmetic, an
// endpoint drag's, a group resize's or rotation's arithmetic, the select tool's move, resize and rotation,
// or an element edit or copy. Every case ends the
// gesture cancelled, except a line pulled back onto its start (zeroLength), for which the gesture keeps its
// last preview and goes on.
#pragma once

#include "DrawModel/Element/Copy/ElementCopyError.hpp"
#include "DrawModel/Element/Edits/ElementMutationError.hpp"
#include "Platform/ErrorUnion.hpp"

#include <cstdint>

namespace vantiro {

enum class GridSnapError : std::uint8_t { unavailableLattice, unsafeQuantization };

enum class GenericShapeGeometryError : std::uint8_t { unsafeArithmetic };

enum class LinearDrawingGeometryError : std::uint8_t { zeroLength, unsafeArithmetic };

enum class LinearEndpointEditingError : std::uint8_t { unsafeArithmetic };

enum class MultiSelectionResizeError : std::uint8_t {
    // A step gave a value that is not finite, or a scale came out not positive.
    unsafeArithmetic,
    // The frame has no extent along any axis the handle moves.
    degenerateFrame,
};

enum class MultiSelectionRotationError : std::uint8_t {
    // The press or the pointer is on the pivot: no angle can be measured.
    pointerAtCenter,
    unsafeArithmetic,
};

enum class SelectionTranslationError : std::uint8_t { invalidDisplacement };

enum class SingleSelectionResizeError : std::uint8_t {
    // A computed value is not finite, or a transform, size or mapping cannot be built.
    unsafeArithmetic,
    // The pointer's movement is not finite or does not map into the element's own frame.
    unmappablePointer,
    // Keeping the aspect or scaling a font needs a baseline with positive width and height.
    degenerateBaseline,
};

enum class StandaloneTextResizeError : std::uint8_t {
    notStandaloneText,
    // The rewrap layout failed or gave a baseline that is not finite.
    measurementFailed,
    // The font size or baseline would not be a positive finite number, or the payload cannot be built.
    invalidDerivedText,
};

enum class SingleSelectionRotationError : std::uint8_t {
    // The press or the pointer is on the centre: no direction can be measured.
    pointerAtCenter,
    unsafeArithmetic,
};

struct GestureDraftError
    : ErrorUnion<GridSnapError, GenericShapeGeometryError, LinearDrawingGeometryError, ElementMutationError,
                 LinearEndpointEditingError, MultiSelectionResizeError, MultiSelectionRotationError,
                 SelectionTranslationError, SingleSelectionResizeError, StandaloneTextResizeError,
                 SingleSelectionRotationError, ElementCopyError> {
    using ErrorUnion::ErrorUnion;

    // The draft would be a line of length zero: a passing state of the drag, not a failure of it.
    bool keepsLastPreview() const {
        const auto* linear = getIf<LinearDrawingGeometryError>();
        return linear != nullptr && *linear == LinearDrawingGeometryError::zeroLength;
    }
};

} // namespace vantiro
