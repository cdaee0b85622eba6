// Draws a render scene into a Cairo context and reports what it drew. The only place where render
// elements become pixels: the editor's canvas layers and the PNG export call it. It keeps no state
// between calls, leaves the context's state as it found it, and never lets one bad element put the
// context into Cairo's error state, which would blank everything drawn after it.
#pragma once

#include "DrawGeometry/AffineTransform2D.hpp"
#include "DrawGeometry/Rect.hpp"
#include "DrawRendering/Renderer/CairoPath.hpp"
#include "DrawRendering/Renderer/RenderCanvasBackgroundPolicy.hpp"
#include "DrawRendering/Renderer/RenderReport.hpp"
#include "DrawRendering/Scene/RenderFill.hpp"
#include "DrawRendering/Scene/RenderScene.hpp"
#include "DrawRendering/Scene/RenderStroke.hpp"

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantiro {

namespace CairoRenderer {

// The most hatch lines one fill may generate; a cross-hatch's two directions share them.
inline constexpr std::int64_t patternLineLimit = 4096;
// The most points on one zig-zag line.
inline constexpr std::int64_t zigzagPointLimit = 8192;

// `transform` maps scene coordinates into the context's user space. The canvas background is not painted:
// callers that want one fill it first.
RenderReport render(const RenderScene& scene, cairo_t* context, const AffineTransform2D& transform,
                    const RenderCanvasBackgroundPolicy& background);

// One band of a larger picture, drawn into a context of its own (the PNG export draws a tall image in
// bands, in parallel). Banding must not change the picture or the report: pattern fills lay their lines
// over the path's box cut to the whole picture, not to the band, so a fill is drawn or refused alike in
// every band; and only the elements the band reports are counted, so that the bands' reports add up to
// the whole picture's when every element is reported by one band where it shows.
struct RenderBand {
    // The whole picture, in scene coordinates.
    Rect picture;
    // Per element of the scene, in order: the band that counts it in its report. Without it this band
    // counts every element.
    const std::vector<std::uint32_t>* owners = nullptr;
    std::uint32_t index = 0;
};
RenderReport render(const RenderScene& scene, cairo_t* context, const AffineTransform2D& transform,
                    const RenderCanvasBackgroundPolicy& background, const RenderBand& band);

// Stroke validity: a finite width not below 0 (0 draws the thinnest visible line); a dash, when present,
// of finite lengths not below 0 of which at least one is above 0.
bool isValidStroke(const RenderStroke& stroke);

// A hatch line from its start to its end, in the element's local space.
struct HatchLine {
    double startX = 0;
    double startY = 0;
    double endX = 0;
    double endY = 0;
    bool operator==(const HatchLine&) const = default;
};

// The part of a path's box that can show: the path's box intersected with the clip's box, when both are
// finite and the result is not empty.
std::optional<Rect> patternRegion(double pathMinX, double pathMinY, double pathMaxX, double pathMaxY,
                                  double clipMinX, double clipMinY, double clipMaxX, double clipMaxY);
// Parallel lines in direction (cos angle, sin angle), on multiples of the spacing measured from the local
// origin, each crossing the whole rectangle. Empty for a spacing that is not finite and positive or an
// empty rectangle; absent when more than `maximumCount` lines would be needed (a count beyond the integer
// range or not a number included).
std::optional<std::vector<HatchLine>> hatchLines(std::int64_t maximumCount, const Rect& rect, double spacing,
                                                 double angleRadians);

} // namespace CairoRenderer

} // namespace vantiro
