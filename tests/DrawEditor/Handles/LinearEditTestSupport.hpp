// Builders for the tests of lines and arrows that are edited after drawing: two-point arrows and lines
// with optional bindings to shapes, and the "arrow" back-references that make such a binding valid.
#pragma once

#include "DrawGeometry/Point.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Records/ElementBinding.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantiro {

namespace EditorTest {

// A binding as the editor writes it: {target, fixed point, "orbit"}.
ElementBinding orbitBinding(const std::string& target, double fx, double fy);

// A two-point arrow (or line) from start to end in scene units.
Element arrowBetween(const std::string& identifier, Point start, Point end,
                     std::optional<ElementBinding> startBinding = std::nullopt,
                     std::optional<ElementBinding> endBinding = std::nullopt, bool isLine = false);
// An unbound arrow through the scene points, drawn as a smooth curve (roundness type 2) when rounded.
Element arrowThrough(const std::string& identifier, std::vector<Point> points, bool rounded = false);
// The element with an "arrow" back-reference to the arrow.
Element namingArrow(const Element& target, const std::string& arrowIdentifier);

} // namespace EditorTest

} // namespace vantiro
