// Draws the candidate binding target of a dragged arrow end: its traced outline and, at the binding point,
// a ring (imprecise binding) or a dot (precise).
#pragma once

#include "DrawEditor/Gestures/ArrowBindingOverlays.hpp"

#include <cairo.h>

#include <optional>

namespace vantiro {

namespace ArrowBindingHintPainter {

inline constexpr double ringDiameter = 10.0;
inline constexpr double dotDiameter = 7.0;

// 0 without a hint, 1 for the marker alone (no view paths), 2 for the paths and the marker.
int paint(const std::optional<ArrowBindingHint>& hint, cairo_t* context);

} // namespace ArrowBindingHintPainter

} // namespace vantiro
