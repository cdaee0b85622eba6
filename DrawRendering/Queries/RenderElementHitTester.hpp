// Whether a scene point hits a render element, for click selection: visible text boxes, visible fills,
// and outlines within the tolerance plus half the visible stroke width (or the tolerance alone for a
// filled outline that asks for boundary hits). Placeholders are never hit.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawRendering/Scene/RenderElement.hpp"

namespace vantiro {

namespace RenderElementHitTester {
// False for a negative tolerance or a point that does not map into the element's space.
bool hitTest(const RenderElement& element, Point point, Scalar tolerance);
} // namespace RenderElementHitTester

} // namespace vantiro
