// How a text box takes the size of its laid-out text while one point of it stays put in the scene: the
// point the layout's alignment names, measured in the box's own rotated frame, so a rotated text grows
// along its own axes. Pure functions over values.
#pragma once

#include "DrawModel/Element/Records/ElementGeometry.hpp"

#include <cstdint>
#include <expected>

namespace vantiro {

enum class TextAutosizeError : std::uint8_t { notText, layoutFailed, invalidGeometry, invalidPayload };

namespace TextAutosizePolicy {

// The box resized to width by height with the point at fractions (anchorX, anchorY) of the old box (0 the
// left or top edge, 1 the right or bottom) fixed; the angle kept. Neither size nor fractions are clamped.
// invalidGeometry at the first step that gives no finite value or no valid rectangle.
std::expected<ElementGeometry, TextAutosizeError> resizeKeepingAnchor(const ElementGeometry& geometry,
                                                                      double width, double height,
                                                                      double anchorX, double anchorY);

} // namespace TextAutosizePolicy

} // namespace vantiro
