// A cheap scene rectangle that surely holds everything the build of an element draws, read from the
// element's own fields without building it: the canvas cache leaves elements whose rectangle lies wholly
// outside the view unbuilt until they come into view.
#pragma once

#include "DrawGeometry/Rect.hpp"
#include "DrawModel/Element/Element.hpp"

#include <optional>

namespace vantiro {

namespace UnbuiltElementBounds {

// `boundLabel`: the frame of the label the element is built with, as given to its build. Absent when no
// such rectangle is known cheaply (a kind drawn from more than its fields, fields that make no
// rectangle): such an element is always built.
std::optional<Rect> of(const Element& element, const std::optional<Rect>& boundLabel);

} // namespace UnbuiltElementBounds

} // namespace vantiro
