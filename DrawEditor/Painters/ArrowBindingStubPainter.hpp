// Draws, for a selected bound arrow, a faint dashed connector from each bound end towards its binding
// point, stopping a little short of it.
#pragma once

#include "DrawEditor/Gestures/ArrowBindingOverlays.hpp"

#include <cairo.h>

#include <optional>

namespace vantiro {

namespace ArrowBindingStubPainter {

// The number of connectors drawn: an end closer to its anchor than its inset plus half a point draws none.
int paint(const std::optional<ArrowBindingStub>& stub, cairo_t* context);

} // namespace ArrowBindingStubPainter

} // namespace vantiro
