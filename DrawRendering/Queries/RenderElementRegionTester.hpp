// Whether a render element lies inside, or touches, a scene rectangle, for marquee selection. Only what
// is visible takes part: paths with a visible fill or stroke and visible text; placeholders and invisible
// primitives are skipped, and an element with nothing visible passes neither test.
#pragma once

#include "DrawGeometry/PathRegionMode.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawGeometry/Scalar.hpp"
#include "DrawRendering/Scene/RenderElement.hpp"

namespace vantiro {

namespace RenderElementRegionTester {
// Containment: every tested primitive inside; intersection: any tested primitive touching. False for a
// tolerance that is not above 0.
bool test(const RenderElement& element, Rect region, PathRegionMode mode, Scalar tolerance);
} // namespace RenderElementRegionTester

} // namespace vantiro
