// Builders for the select tool's tests: lines and arrows from scene points (straight or curved), ink
// strokes, elements renamed or restyled, and the viewport transforms the handle geometry is checked at.
#pragma once

#include "DrawEditor/Viewport/ViewportTransform.hpp"
#include "DrawModel/Element/Element.hpp"
#include "DrawModel/Element/Payloads/LinearElement.hpp"

#include <string>
#include <vector>

namespace vantiro {

namespace EditorTest {

struct LinearOptions {
    bool arrow = true;
    // Roundness type 2: drawn as a curve through the points.
    bool curved = false;
    bool locked = false;
    double strokeWidth = 2;
};

// Points in scene units; the frame is their bounding box.
Element linearThrough(const std::string& identifier, const std::vector<Point>& points,
                      const LinearOptions& options = {});
// An ink stroke through the scene points.
Element inkThrough(const std::string& identifier, const std::vector<Point>& points);
Element withStrokeWidth(const Element& element, double width);
Element withGeometry(const Element& element, double x, double y, double width, double height,
                     double angle = 0);
// Zoom at the scene origin, view origin (0, 0).
ViewportTransform zoomedTransform(double zoom, double originX = 0, double originY = 0);

} // namespace EditorTest

} // namespace vantiro
