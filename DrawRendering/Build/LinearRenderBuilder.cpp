#include "DrawModel/Element/Bounds/ElementBounds.hpp"
#include "DrawRendering/Build/ElementBuilds.hpp"
#include "DrawRendering/Build/RenderBuildSteps.hpp"
#include "DrawRendering/Labels/LinearLabelTrim.hpp"
#include "DrawRendering/Outlines/ElementPathBuilder.hpp"
#include "DrawRendering/Style/ElementRenderStyle.hpp"
#include "DrawRendering/Style/RenderStyleResolver.hpp"

namespace vantiro {

namespace detail::ElementBuilds {
namespace {

// The label's box grown by this much on every side is cut out of the line.
constexpr double linearLabelPadding = 5;

// The body: the whole line, or the pieces of it outside its label's padded box. A smooth line is cut as
// the curve it is drawn as, so that each piece keeps the curve's shape up to the gap. A cut that cannot be
// made, or that leaves nothing, draws the line whole rather than not at all.
std::optional<std::vector<GeometryPath>> linearBodyPieces(const std::vector<Point>& points, bool smooth,
                                                          const std::optional<Rect>& label,
                                                          const ElementTransform& transform) {
    std::optional<GeometryPath> whole = ElementPathBuilder::polyline(points, smooth);
    if (!whole)
        return std::nullopt;
    if (label) {
        if (std::optional<std::vector<Point>> polygon =
                LinearLabelTrim::labelPolygon(*label, transform.worldToLocalTransform, linearLabelPadding)) {
            std::vector<GeometryPath> pieces;
            if (smooth) {
                pieces = LinearLabelTrim::trimPath(*whole, *polygon);
            } else {
                for (const std::vector<Point>& piece : LinearLabelTrim::trim(points, *polygon)) {
                    std::optional<GeometryPath> path = ElementPathBuilder::polyline(piece, false);
                    if (!path)
                        return std::nullopt;
                    pieces.push_back(std::move(*path));
                }
            }
            if (!pieces.empty())
                return pieces;
        }
    }
    return std::vector<GeometryPath>{std::move(*whole)};
}

// A line that ends on its first point encloses an area, which its background fills as a shape's would.
bool isClosed(const std::vector<Point>& points) {
    return points.size() >= 3 && points.front() == points.back();
}

// Open heads are only stroked; solid ones are filled in the line's colour and outline ones with the
// canvas, so that the line beneath does not show through.
std::optional<RenderFill> linearArrowheadFill(const Arrowhead& arrowhead, const RenderStroke& stroke) {
    using Kind = Arrowhead::Kind;
    std::optional<RenderPaint> paint;
    switch (arrowhead.kind()) {
    case Kind::dot:
    case Kind::triangle:
    case Kind::circle:
    case Kind::diamond:
        paint = RenderPaint::color(stroke.color);
        break;
    case Kind::triangleOutline:
    case Kind::circleOutline:
    case Kind::diamondOutline:
        paint = RenderPaint::canvasBackground();
        break;
    case Kind::arrow:
    case Kind::bar:
    case Kind::other:
        return std::nullopt;
    }
    return RenderFill{*paint, RenderFillPattern::solid(),
                      RenderStyleResolver::patternLineWidth(stroke.width)};
}

// An arrowhead that cannot be drawn is left out without a word; only an unknown kind that is drawn (as
// the open arrow) is reported.
std::optional<RenderPathPrimitive> linearArrowhead(const Arrowhead& arrowhead,
                                                   const std::optional<ArrowheadDirection>& direction,
                                                   const Element& element, const RenderStroke& stroke,
                                                   std::vector<RenderDiagnostic>& diagnostics) {
    if (!direction)
        return std::nullopt;
    auto outline = ElementBounds::arrowheadOutline(arrowhead, direction->tip, direction->from,
                                                   element.common().style.strokeWidth());
    if (!outline || !*outline)
        return std::nullopt;
    if (arrowhead.kind() == Arrowhead::Kind::other)
        diagnostics.push_back(RenderDiagnostic::arrowheadFallback);
    // Always solid with butt caps, even on a dashed or dotted line.
    RenderStroke headStroke{stroke.color, stroke.width, std::nullopt, StrokeCap::butt};
    return RenderPathPrimitive{std::move(**outline), std::move(headStroke),
                               linearArrowheadFill(arrowhead, stroke), FillRule::nonZero,
                               RenderPathInteraction::traced()};
}

} // namespace

Built linear(const Element& element, const LinearElement& linear, const std::optional<Rect>& boundLabel) {
    namespace Steps = RenderBuildSteps;
    const std::optional<ElementTransform> transform = Steps::transform(element);
    if (!transform)
        return Steps::omitted(element);
    const double opacity = Steps::opacityFactor(element);
    const ElementStyle& style = element.common().style;
    std::vector<RenderDiagnostic> diagnostics;
    const RenderStroke stroke = ElementRenderBuilder::stroke(style, opacity, diagnostics);
    const RenderStyleResolution<bool> smooth = RenderStyleResolver::isRounded(style.roundness());
    if (smooth.usedFallback)
        diagnostics.push_back(RenderDiagnostic::roundnessFallback);

    const std::vector<Point>& points = linear.points();
    if (points.size() < 2)
        return Steps::omitted(element);

    std::vector<RenderPrimitive> primitives;
    // The fill lies beneath the body and ignores the label's gap: the area stays whole.
    if (isClosed(points)) {
        if (std::optional<RenderFill> fill = ElementRenderBuilder::fill(style, opacity, diagnostics)) {
            std::optional<GeometryPath> area = ElementPathBuilder::polyline(points, smooth.value);
            if (!area)
                return Steps::omitted(element);
            primitives.push_back(RenderPathPrimitive{std::move(*area), std::nullopt, std::move(*fill),
                                                     FillRule::nonZero, RenderPathInteraction::untraced()});
        }
    }
    std::optional<std::vector<GeometryPath>> pieces =
        linearBodyPieces(points, smooth.value, boundLabel, *transform);
    if (!pieces)
        return Steps::omitted(element);
    for (GeometryPath& piece : *pieces)
        primitives.push_back(RenderPathPrimitive{std::move(piece), stroke, std::nullopt, FillRule::nonZero,
                                                 RenderPathInteraction::traced()});
    // The heads sit on the full line's ends, never on the cut pieces'.
    if (linear.startArrowhead())
        if (auto head =
                linearArrowhead(*linear.startArrowhead(), ElementBounds::startArrowheadDirection(points),
                                element, stroke, diagnostics))
            primitives.push_back(std::move(*head));
    if (linear.endArrowhead())
        if (auto head = linearArrowhead(*linear.endArrowhead(), ElementBounds::endArrowheadDirection(points),
                                        element, stroke, diagnostics))
            primitives.push_back(std::move(*head));
    return Steps::finish(element, *transform, std::move(primitives), std::move(diagnostics));
}

} // namespace detail::ElementBuilds

} // namespace vantiro
