// Recognises a triangle in a stored line: files carry triangles as closed lines marked in their custom
// data. The writer stores the frame origin in "x" and "y" and the outline relative to it, and the reader
// adds the origin back, so a coordinate can come back one rounding step away from the one written; the
// comparison allows exactly that much, measured against the magnitudes involved, and nothing more.
#pragma once

#include "DrawModel/Element/Records/ElementGeometry.hpp"
#include "DrawModel/JSON/JSONObject.hpp"

#include <optional>
#include <span>

namespace vantiro {

namespace TriangleRecognition {

// customData["com.vantiro.mac"]["shape"] is the string "triangle".
bool hasTriangleMarker(const std::optional<JSONObject>& customData);

// `read` is the line's point geometry: the stored x and y with the stored size and angle.
// The triangle's geometry when the marked line's points, made absolute with the read frame's origin and
// normalised to their bounding box, have the read frame's size and trace the triangle outline (w/2, 0),
// (w, h), (0, h), (w/2, 0) in order; the frame keeps the read size, which the normalised one matches up
// to rounding. Nothing for any other line.
std::optional<ElementGeometry> recognize(const std::optional<JSONObject>& customData,
                                         std::span<const Point> relativePoints, const ElementGeometry& read);

} // namespace TriangleRecognition

} // namespace vantiro
