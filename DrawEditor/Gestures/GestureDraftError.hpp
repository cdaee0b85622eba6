// What computing a gesture's draft can fail with: the grid snapping, the shape and line arithmetic, or an
// element edit. Every case ends the gesture cancelled, except a line pulled back onto its start
// (zeroLength), for which the gesture keeps its last preview and goes on.
#pragma once

#include "DrawModel/Element/Edits/ElementMutationError.hpp"

#include <cstdint>
#include <variant>

namespace vantiro {

enum class GridSnapError : std::uint8_t { unavailableLattice, unsafeQuantization };

enum class GenericShapeGeometryError : std::uint8_t { unsafeArithmetic };

enum class LinearDrawingGeometryError : std::uint8_t { zeroLength, unsafeArithmetic };

struct GestureDraftError {
    using Case = std::variant<GridSnapError, GenericShapeGeometryError, LinearDrawingGeometryError,
                              ElementMutationError>;

    GestureDraftError(GridSnapError error) : value(error) {}
    GestureDraftError(GenericShapeGeometryError error) : value(error) {}
    GestureDraftError(LinearDrawingGeometryError error) : value(error) {}
    GestureDraftError(ElementMutationError error) : value(error) {}

    // The draft would be a line of length zero: a passing state of the drag, not a failure of it.
    bool keepsLastPreview() const {
        const auto* linear = std::get_if<LinearDrawingGeometryError>(&value);
        return linear != nullptr && *linear == LinearDrawingGeometryError::zeroLength;
    }

    Case value;

    bool operator==(const GestureDraftError&) const = default;
};

} // namespace vantiro
