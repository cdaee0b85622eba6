// What the element readers would take from a live element once written: a coordinate, size, point,
// fixed-point component or baseline beyond the coordinate magnitude reads as a default or is dropped, and
// a line or arrow whose points span more than the linear extent reads as a deleted stub. The document
// writer refuses such a document, so that a save never succeeds for a file that reopens without the
// element as it was. A deleted element reads back deleted whatever it holds and is never refused.
#pragma once

#include "DrawModel/JSON/JSONValue.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimitViolation.hpp"
#include "DrawPersistence/Codec/ExcalidrawRestoreLimits.hpp"

#include <cstddef>
#include <optional>

namespace vantiro {

namespace ReadBackGeometry {

// The first loss in the written element object at ["elements", `index`], in the order it is read: "x",
// "y", "width", "height" (but for lines, arrows and strokes, whose frame comes from their points), each
// "points" entry, the bindings' "fixedPoint", "baseline" (coordinateMagnitude, at the value's own place),
// then the extent of a line's or arrow's points (linearExtent, at its "points"). The observed value is
// rounded up.
std::optional<ExcalidrawRestoreLimitViolation> firstLoss(const JSONObject& element, std::size_t index,
                                                         const ExcalidrawRestoreLimits& limits);

} // namespace ReadBackGeometry

} // namespace vantiro
