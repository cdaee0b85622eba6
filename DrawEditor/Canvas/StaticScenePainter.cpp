#include "DrawEditor/Canvas/StaticScenePainter.hpp"

#include "DrawEditor/Canvas/AdaptiveGrid.hpp"
#include "DrawEditor/Canvas/CanvasBackground.hpp"
#include "DrawRendering/Graphics/GraphicsContext.hpp"
#include "DrawRendering/Renderer/CairoRenderer.hpp"
#include "DrawRendering/Telemetry/RenderTelemetry.hpp"

#include <algorithm>

namespace vantiro {

namespace {

void fillBackground(cairo_t* context, const Rect& bounds, const RenderColor& color) {
    Graphics::GraphicsStateGuard guard(context);
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
    // Replaces what was there, so that a transparent canvas colour leaves the layer transparent.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_new_path(context);
    cairo_rectangle(context, bounds.minX().value(), bounds.minY().value(), bounds.width().value(),
                    bounds.height().value());
    cairo_fill(context);
}

// The prepared scene less the suppressed elements, in order; the omissions stay.
RenderScene withoutSuppressed(const RenderScene& scene, const std::unordered_set<ElementID>& suppressed) {
    RenderScene filtered;
    filtered.elements.reserve(scene.elements.size());
    for (const RenderElement& element : scene.elements)
        if (!suppressed.contains(element.id))
            filtered.elements.push_back(element);
    filtered.omissions = scene.omissions;
    return filtered;
}

} // namespace

StaticScenePaint StaticScenePainter::paint(const Input& input, RenderSceneCache& cache, cairo_t* context,
                                           const SceneBands::Options& banding) {
    const RenderColor background = CanvasBackground::color(input.snapshot);
    SceneBands::Options bandsWithUnderlay = banding;
    bandsWithUnderlay.underlay = [&](cairo_t* target) {
        fillBackground(target, input.bounds, background);
        if (input.isGridVisible) {
            const CanvasBackground::DotColors dots = CanvasBackground::dotColors(background);
            AdaptiveGrid::draw(input.snapshot.settings.gridSize, input.transform, dots.simple,
                               dots.emphasized, target);
        }
    };

    RenderTelemetry::Interval preparing = RenderTelemetry::beginScenePreparation();
    StaticScenePaint result;
    result.preparation =
        cache.prepare(input.snapshot, input.transform.visibleSceneRect(), input.labelOverrides);
    RenderTelemetry::endScenePreparation(preparing, result.preparation.statistics);

    RenderTelemetry::Interval rendering = RenderTelemetry::beginStaticViewportRender();
    const RenderCanvasBackgroundPolicy policy = RenderCanvasBackgroundPolicy::opaque(background);
    const AffineTransform2D sceneToView = input.transform.sceneToViewAffineTransform();
    if (input.suppressedIDs.empty())
        result.report =
            SceneBands::render(result.preparation.scene, context, sceneToView, policy, bandsWithUnderlay);
    else
        result.report = SceneBands::render(withoutSuppressed(result.preparation.scene, input.suppressedIDs),
                                           context, sceneToView, policy, bandsWithUnderlay);
    RenderTelemetry::endStaticViewportRender(rendering, result.report.drawnElements,
                                             result.report.skippedElements,
                                             static_cast<std::int64_t>(result.report.issues.size()));
    return result;
}

} // namespace vantiro
