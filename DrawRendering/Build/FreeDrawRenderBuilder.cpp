#include "DrawRendering/Build/ElementBuilds.hpp"
#include "DrawRendering/Build/RenderBuildSteps.hpp"
#include "DrawRendering/Freehand/FreehandStrokeGeometry.hpp"
#include "DrawRendering/Outlines/ElementPathBuilder.hpp"
#include "DrawRendering/Style/ElementRenderStyle.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"

#include <array>
#include <span>

namespace vantiro {

namespace detail::ElementBuilds {
namespace {

// Without an outline the ink is drawn as one round-capped polyline per segment, solid whatever its
// stroke style; an empty segment leaves nothing to draw from.
std::optional<std::vector<RenderPrimitive>> freeDrawFallbackPolylines(const FreeDrawElement& freeDraw,
                                                                      const RenderStroke& resolved) {
    const RenderStroke stroke{resolved.color, resolved.width, std::nullopt, StrokeCap::round};
    std::vector<RenderPrimitive> primitives;
    for (const InkSegment& segment : freeDraw.path().segments) {
        std::vector<Point> points;
        points.reserve(segment.samples().size() + 1);
        for (const InkSample& sample : segment.samples())
            points.push_back(sample.point());
        if (points.empty())
            return std::nullopt;
        if (points.size() == 1)
            points.push_back(points[0]);
        std::optional<GeometryPath> path = ElementPathBuilder::polyline(points, false);
        if (!path)
            return std::nullopt;
        primitives.push_back(RenderPathPrimitive{std::move(*path), stroke, std::nullopt, FillRule::nonZero,
                                                 RenderPathInteraction::traced()});
    }
    return primitives;
}

} // namespace

Built freeDraw(const Element& element, const FreeDrawElement& freeDraw) {
    namespace Steps = RenderBuildSteps;
    const std::optional<ElementTransform> transform = Steps::transform(element);
    if (!transform)
        return Steps::omitted(element);
    const double opacity = Steps::opacityFactor(element);
    const ElementStyle& style = element.common().style;
    std::vector<RenderDiagnostic> diagnostics;
    const RenderStroke stroke = ElementRenderBuilder::stroke(style, opacity, diagnostics);

    const FreeDrawStrokeOptions& options = freeDraw.strokeOptions();
    // Only a closed stroke draws its centre line (as the edge of its fill); the point lists are not kept.
    const bool closed = freeDraw.isClosed();
    std::optional<FreehandStrokeGeometry::Paths> geometry = FreehandStrokeGeometry::makePaths(
        freeDraw.path().segments, freeDraw.simulatePressure(), options.variability(), true, stroke.width,
        options.streamline().value(), closed);
    std::vector<RenderPrimitive> primitives;
    // The extremes of the paths' control points, one per primitive: the bounds need not walk them again.
    std::array<std::optional<PathControlExtremes>, 2> extremes;
    std::size_t known = 0;
    if (geometry) {
        diagnostics.insert(diagnostics.end(), geometry->diagnostics.begin(), geometry->diagnostics.end());
        // A closed stroke encloses an area that its background fills, beneath the ink.
        if (closed) {
            if (std::optional<RenderFill> fill = ElementRenderBuilder::fill(style, opacity, diagnostics)) {
                primitives.push_back(RenderPathPrimitive{std::move(*geometry->centerlinePath), std::nullopt,
                                                         std::move(*fill), FillRule::nonZero,
                                                         RenderPathInteraction::untraced()});
                extremes[known++] = geometry->centerlineExtremes;
            }
        }
        // The ink is the outline polygon filled in the stroke colour, never a stroked line.
        const RenderFill ink{RenderPaint::color(stroke.color), RenderFillPattern::solid(),
                             RenderStyleResolver::patternLineWidth(stroke.width)};
        primitives.push_back(RenderPathPrimitive{std::move(geometry->outlinePath), std::nullopt, ink,
                                                 FillRule::nonZero,
                                                 RenderPathInteraction::tracedAndBoundaryHit()});
        extremes[known++] = geometry->outlineExtremes;
    } else {
        diagnostics.push_back(RenderDiagnostic::freeDrawOutlineFallback);
        std::optional<std::vector<RenderPrimitive>> polylines = freeDrawFallbackPolylines(freeDraw, stroke);
        if (!polylines)
            return Steps::omitted(element);
        primitives = std::move(*polylines);
    }
    return Steps::finish(element, *transform, std::move(primitives), std::move(diagnostics),
                         std::span(extremes.data(), known));
}

} // namespace detail::ElementBuilds

} // namespace vantiro
