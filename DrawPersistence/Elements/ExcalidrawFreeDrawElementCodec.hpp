// Reads and writes the fields of a stored freehand stroke: its points, the pen pressures matched to the
// points by their stored positions (so that a dropped point does not shift the pressures of the ones
// after it), pressure simulation and the stroke options. On write the points are stored relative to the
// stroke's first sample, which moves the element's stored position onto that sample.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Ink/FreeDrawElement.hpp"
#include "DrawPersistence/Codec/ExcalidrawCodecError.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"
#include "DrawPersistence/Elements/ExcalidrawFieldReader.hpp"
#include "DrawPersistence/Elements/StoredJSON.hpp"

#include <cstddef>
#include <expected>
#include <optional>

namespace vantiro {

struct ExcalidrawFreeDrawElementCodec {
    ExcalidrawRestoreLimits limits;

    // A point that survived filtering, with its position in the stored "points" array.
    struct SurvivingPoint {
        std::size_t index;
        Point point;
    };

    // Nothing when no stored point is usable; the element is then kept whole as an unsupported one.
    // `element` reads the stored element object at ["elements", i].
    std::optional<FreeDrawElement> read(const ExcalidrawFieldReader& element) const;

    // Appends "points", "pressures", "simulatePressure" and "strokeOptions" and returns the position to
    // store as the element's "x" and "y": the frame origin plus the first sample. Fails with
    // elementInvariantViolation(index) for a stroke without samples or with a non-finite coordinate.
    std::expected<Point, ExcalidrawCodecError> write(const FreeDrawElement& freeDraw, const Rect& frame,
                                                     std::size_t index, StoredJSON::Members& members) const;
};

} // namespace vantiro
